// Atomic replace (temp file, fsync, rename, folder fsync) and corrupt-file quarantine.
#include "engine/io/AtomicFile.h"

#include <fcntl.h>     // open, O_* flags
#include <sys/stat.h>  // stat
#include <unistd.h>    // write, fsync, close

#include <cerrno>      // errno
#include <cstdio>      // std::rename, std::remove
#include <cstring>     // std::strerror
#include <filesystem>  // std::filesystem::create_directories, path

namespace tw {

namespace {

bool pathExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool writeAndSync(const std::string& path, const std::string& bytes, std::string* error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) { *error = "cannot create " + path + ": " + std::strerror(errno); return false; }
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = "cannot write " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        *error = "cannot sync " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) { *error = "cannot close " + path + ": " + std::strerror(errno); return false; }
    return true;
}

bool syncDirectory(const std::string& directory, std::string* error) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) { *error = std::strerror(errno); return false; }
    bool ok = ::fsync(fd) == 0;
    if (!ok) *error = std::strerror(errno);
    ::close(fd);
    return ok;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error,
                         bool stopAfterTemp) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);
    if (folderError) {
        *error = "cannot create folder " + folder.string() + ": " + folderError.message();
        return false;
    }
    const std::string tempPath = path + atomicTempSuffix();
    if (!writeAndSync(tempPath, bytes, error)) {
        std::remove(tempPath.c_str());
        return false;
    }
    if (stopAfterTemp) {
        *error = "stopped after the temporary file (test)";
        return false;
    }
    if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
        *error = "cannot replace " + path + ": " + std::strerror(errno);
        std::remove(tempPath.c_str());
        return false;
    }
    std::string syncError;
    if (!syncDirectory(folder.string(), &syncError)) {
        // The new file is in place and complete; only its survival of a power cut is in doubt.
        *error = "cannot sync folder " + folder.string() + ": " + syncError;
    }
    return true;
}

std::string keepFileAside(const std::string& path, std::string* error) {
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        if (pathExists(candidate)) continue;
        if (std::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
        *error = std::strerror(errno);
        return std::string();
    }
    *error = "too many kept files";
    return std::string();
}

bool canWriteInFolder(const std::string& folder, std::string* error) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::string probe = (std::filesystem::path(folder) / ".write-probe").string();
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = made ? made.message() : std::strerror(errno);
        return false;
    }
    ::close(fd);
    std::remove(probe.c_str());
    return true;
}

}  // namespace tw
