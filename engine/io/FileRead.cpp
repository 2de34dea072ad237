// Bounded, non-blocking whole-file reads of regular files only.
#include "engine/io/FileRead.h"

#include <fcntl.h>     // open, O_* flags
#include <sys/stat.h>  // fstat, lstat, S_IS*
#include <unistd.h>    // read, close

#include <cerrno>   // errno
#include <cstring>  // std::strerror

#include "engine/core/OutputFile.h"  // notRegularReason

namespace tw {

namespace {

ReadStatus fail(ReadStatus status, const std::string& why, std::string* contents, std::string* reason) {
    contents->clear();
    if (reason) *reason = why;
    return status;
}

ReadStatus statusForOpenError(int error) {
    if (error == ENOENT || error == ENOTDIR) return ReadStatus::Missing;
    if (error == EACCES || error == EPERM) return ReadStatus::NoPermission;
    if (error == ELOOP) return ReadStatus::NotRegular;
    return ReadStatus::Failed;
}

// Opens the regular file at `path` for reading without waiting on anything; -1 on failure with
// `status` and `reason` set. `info` describes the open file.
int openRegularFile(const std::string& path, bool noFollow, struct stat* info, ReadStatus* status,
                    std::string* reason) {
    // Look before opening: opening some devices has effects of its own.
    const int looked = noFollow ? ::lstat(path.c_str(), info) : ::stat(path.c_str(), info);
    if (looked != 0) {
        const int error = errno;
        *status = statusForOpenError(error);
        *reason = std::strerror(error);
        return -1;
    }
    *status = ReadStatus::NotRegular;
    if (!S_ISREG(info->st_mode)) {
        *reason = notRegularReason(info->st_mode);
        return -1;
    }
    // O_NONBLOCK: should the path have been swapped for a FIFO since, opening does not wait.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (noFollow ? O_NOFOLLOW : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        const int error = errno;
        *reason = error == ELOOP ? "it is a symbolic link" : std::strerror(error);
        if (error != ELOOP) *status = statusForOpenError(error);
        return -1;
    }
    if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        *reason = notRegularReason(info->st_mode);
        ::close(fd);
        return -1;
    }
    *status = ReadStatus::Ok;
    return fd;
}

}  // namespace

ReadStatus readRegularFile(const std::string& path, size_t maxBytes, std::string* contents,
                           std::string* reason, bool noFollow) {
    struct stat info;
    ReadStatus status = ReadStatus::Ok;
    std::string why;
    const int fd = openRegularFile(path, noFollow, &info, &status, &why);
    if (fd < 0) return fail(status, why, contents, reason);
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return fail(ReadStatus::TooLarge, "it is larger than " + std::to_string(maxBytes >> 20) + " MB",
                    contents, reason);
    }
    contents->assign(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    char probe = 0;
    for (;;) {
        // Read one byte past the expected end, so a file that grows past the cap is caught.
        char* into = got < contents->size() ? &(*contents)[got] : &probe;
        const size_t room = got < contents->size() ? contents->size() - got : 1;
        const ssize_t n = ::read(fd, into, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return fail(ReadStatus::Failed, std::strerror(error), contents, reason);
        }
        if (n == 0) break;
        if (got >= contents->size()) {
            if (contents->size() >= maxBytes) {
                ::close(fd);
                return fail(ReadStatus::TooLarge, "it grew while being read", contents, reason);
            }
            contents->push_back(probe);  // the file grew: keep reading within the cap
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    contents->resize(got);
    return ReadStatus::Ok;
}

bool readFileStart(const std::string& path, size_t count, std::string* start) {
    struct stat info;
    ReadStatus status = ReadStatus::Ok;
    std::string why;
    start->clear();
    const int fd = openRegularFile(path, false, &info, &status, &why);
    if (fd < 0) return false;
    start->assign(count, '\0');
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, &(*start)[got], count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    start->resize(got);
    return true;
}

}  // namespace tw
