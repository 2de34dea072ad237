// Scratch folder, file writing and failure for the fuzz targets.
#include "fuzz/FuzzTarget.h"

#include <stdlib.h>    // mkdtemp
#include <sys/stat.h>  // stat

#include <cstdio>      // std::fprintf
#include <cstdlib>     // std::abort
#include <filesystem>  // std::filesystem::remove_all
#include <fstream>     // std::ofstream

namespace fuzz {

namespace {

// Gives file-based fuzz targets one temporary folder, a file writer and a common way to stop. The
// folder is made on the first scratchFolder call and its path reused from then on. Normal exit
// deletes it with its contents; fail aborts, which skips that deletion.
struct Scratch {
    std::string path;
    Scratch() {
        struct stat info;
        std::string pattern = (stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm" : "/tmp");
        pattern += "/tw-fuzz-XXXXXX";
        // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer.
        if (mkdtemp(&pattern[0])) path = pattern;
        else fail("cannot make a scratch folder");
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::string scratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write a scratch file");
}

void fail(const char* what) {
    std::fprintf(stderr, "FUZZ: %s\n", what);
    // SIGABRT makes libFuzzer report a crash and keep the input.
    std::abort();
}

}  // namespace fuzz
