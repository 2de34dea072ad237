// Atomic replace (own temp file, fsync, rename, folder fsync) and corrupt-file quarantine.
#include "engine/io/AtomicFile.h"

#include <dirent.h>    // opendir, readdir
#include <fcntl.h>     // open, O_* flags
#include <stdlib.h>    // mkstemp
#include <sys/stat.h>  // lstat, mkdir, fchmod
#include <unistd.h>    // write, fsync, close, unlink

#include <cerrno>      // errno
#include <cstdio>      // std::rename, std::remove
#include <cstring>     // std::strerror
#include <filesystem>  // std::filesystem::path
#include <vector>      // std::vector

#include "engine/io/StoredFiles.h"  // keepWrittenFiles

namespace tw {

namespace {

// Replaces files so that a reader finds either the old content or the complete new one, and moves
// damaged files aside under numbered names. A write goes through a temporary file in the target's
// own folder, which is synced, closed and renamed over the target, after which the folder is
// synced too. Failures are reported through the return value, with the reason in *error. A process
// that stops before the rename leaves its temporary file behind, which removeStaleTempFiles clears
// later.
bool pathExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t written = 0;
    // write may accept only part of the data: if 4096 of 10000 bytes go out, the next round starts
    // at offset 4096 with 5904 left. Empty content skips the loop and counts as written.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A signal arrived before anything was written, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// Writes, syncs and closes `fd`; on failure says which step failed for `path`.
bool writeSyncClose(int fd, const std::string& path, const std::string& bytes, std::string* error) {
    if (!writeAll(fd, bytes)) {
        *error = "cannot write " + path + ": " + std::strerror(errno ? errno : EIO);
        ::close(fd);
        return false;
    }
    if (::fsync(fd) != 0) {
        *error = "cannot sync " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // close can still report a failed write on some file systems, so its result counts before the
    // file is allowed to replace the old one.
    if (::close(fd) != 0) { *error = "cannot close " + path + ": " + std::strerror(errno); return false; }
    return true;
}

// A rename changes the folder's entries, which fsync on the file itself does not cover, so the
// folder is opened and synced separately.
bool syncDirectory(const std::string& directory, std::string* error) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) { *error = std::strerror(errno); return false; }
    bool ok = ::fsync(fd) == 0;
    if (!ok) *error = std::strerror(errno);
    ::close(fd);
    return ok;
}

std::string folderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent path, which open and opendir would reject; "." stands
    // for the working directory.
    return folder.empty() ? "." : folder;
}

}  // namespace

bool makePrivateDirectories(const std::string& folder, std::string* error) {
    std::vector<std::string> missing;
    std::filesystem::path at(folder);
    // Walks up to the nearest existing ancestor. With only "a" present, "a/b/c" collects "a/b/c"
    // and then "a/b", and the reversed loop below creates "a/b" first.
    while (!at.empty() && !pathExists(at.string())) {
        missing.push_back(at.string());
        // The root is its own parent, so without this the walk could go on forever.
        if (at == at.parent_path()) break;
        at = at.parent_path();
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another process may have made the folder meanwhile, or a
        // trailing slash may have listed the same folder twice.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            *error = "cannot create folder " + *it + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error,
                         bool stopAfterTemp) {
    const std::string folder = folderOf(path);
    if (!makePrivateDirectories(folder, error)) return false;
    // The temporary file sits beside the target because rename cannot cross file systems. mkostemp
    // overwrites the six X characters in place, so tempPath holds the real name afterwards.
    std::string tempPath = path + atomicTempSuffix() + "-XXXXXX";
    const int fd = ::mkostemp(&tempPath[0], O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0600);  // mkstemp already makes it 0600; kept explicit, the profile is private
    if (!writeSyncClose(fd, tempPath, bytes, error)) {
        ::unlink(tempPath.c_str());
        return false;
    }
    // The temporary file is deliberately left on disk here, as if the process had stopped just
    // before the rename.
    if (stopAfterTemp) {
        *error = "stopped after the temporary file (test)";
        return false;
    }
    if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
        *error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(tempPath.c_str());
        return false;
    }
    // A failed folder sync fills *error but still returns true, so callers must judge by the
    // return value and not by whether the text is empty.
    std::string syncError;
    if (!syncDirectory(folder, &syncError)) {
        // The new file is in place and complete; only its survival of a power cut is in doubt.
        *error = "cannot sync folder " + folder + ": " + syncError;
    }
    keepWrittenFiles();
    return true;
}

std::string keepFileAside(const std::string& path, std::string* error) {
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        // rename would silently replace an earlier kept file, so taken numbers are skipped: with 1
        // and 2 present the file becomes ".corrupt-3". lstat also counts a dangling symbolic link
        // as taken.
        if (pathExists(candidate)) continue;
        if (std::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
        *error = std::strerror(errno);
        return std::string();
    }
    *error = "too many kept files";
    return std::string();
}

std::string keepCopyAside(const std::string& path, const std::string& bytes, std::string* error) {
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        // O_EXCL makes the test for a free name and the creation one step, so an existing file is
        // never overwritten; EEXIST moves on to the next number. The file at `path` itself stays
        // untouched.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) { *error = std::strerror(errno); return std::string(); }
        if (!writeSyncClose(fd, candidate, bytes, error)) {
            ::unlink(candidate.c_str());
            return std::string();
        }
        return candidate;
    }
    *error = "too many kept files";
    return std::string();
}

bool canWriteInFolder(const std::string& folder, std::string* error) {
    if (!makePrivateDirectories(folder, error)) return false;
    const std::string probe = (std::filesystem::path(folder) / ".write-probe").string();
    // Creating a real file also catches what permission bits do not show, such as a read-only
    // mount. Without O_EXCL, a probe left by an interrupted run does not make the check fail.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// Must not run while a write to the same path is under way, since that write's temporary file
// matches as well.
void removeStaleTempFiles(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = std::filesystem::path(path).filename().string() + atomicTempSuffix();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    // Names are gathered first and unlinked after closedir, so the folder does not change while it
    // is being read.
    std::vector<std::string> stale;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // "<name>.tmp" (older builds) and "<name>.tmp-XXXXXX" (mkstemp's six characters).
        const bool legacy = name == prefix;
        // The 7 is the dash plus six characters: for the prefix "p.dat.tmp" (9) only names of 16
        // characters starting with "p.dat.tmp-" match, so longer names that share the prefix are
        // kept.
        const bool unique = name.size() == prefix.size() + 7 && name.compare(0, prefix.size() + 1, prefix + "-") == 0;
        if (legacy || unique) stale.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    for (const std::string& file : stale) ::unlink(file.c_str());
}

}  // namespace tw
