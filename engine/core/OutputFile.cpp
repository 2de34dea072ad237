// Outputs opened without blocking, accepted only when they are regular files (or a terminal).
#include "engine/core/OutputFile.h"

#include <fcntl.h>     // open, fcntl, O_* flags
#include <sys/stat.h>  // stat, lstat, fstat, S_IS*
#include <unistd.h>    // write, close, isatty

#include <cerrno>   // errno
#include <cstring>  // std::strerror

namespace tw {
namespace {

// Whether what sits at the path may be written to; a terminal is known only once open.
bool acceptable(mode_t mode, const OutputOptions& options) {
    return S_ISREG(mode) || (options.allowTerminal && S_ISCHR(mode));
}

int refuse(int fd, const std::string& why, std::string* reason) {
    if (fd >= 0) ::close(fd);
    if (reason) *reason = why;
    return -1;
}

}  // namespace

const char* notRegularReason(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    if (S_ISSOCK(mode)) return "it is a socket";
    if (S_ISLNK(mode)) return "it is a symbolic link";
    return "it is not a regular file";
}

int openOutputFile(const std::string& path, const OutputOptions& options, std::string* reason) {
    // Look first: opening a device can have effects of its own, and truncating one is meaningless.
    struct stat info;
    const int looked = options.noFollow ? ::lstat(path.c_str(), &info) : ::stat(path.c_str(), &info);
    if (looked == 0 && !acceptable(info.st_mode, options)) return refuse(-1, notRegularReason(info.st_mode), reason);
    if (looked != 0 && errno != ENOENT) return refuse(-1, std::strerror(errno), reason);

    // O_NONBLOCK: should the path have become a FIFO since, the open does not wait for a reader.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (options.append ? O_APPEND : O_TRUNC) |
                      (options.noFollow ? O_NOFOLLOW : 0);
    const int fd = ::open(path.c_str(), flags, options.isPrivate ? 0600 : 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP && options.noFollow) return refuse(-1, "it is a symbolic link", reason);
        if (error == ENXIO) return refuse(-1, "it is a FIFO", reason);  // no reader at the other end
        return refuse(-1, std::strerror(error), reason);
    }
    if (::fstat(fd, &info) != 0) return refuse(fd, std::strerror(errno), reason);
    const bool terminal = options.allowTerminal && S_ISCHR(info.st_mode) && ::isatty(fd);
    if (!S_ISREG(info.st_mode) && !terminal)
        return refuse(fd, S_ISCHR(info.st_mode) ? "it is a device, not a terminal" : notRegularReason(info.st_mode), reason);
    // Writes then wait as for any file: a terminal may be slow, never a reason to drop lines.
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

bool writeAllTo(int fd, const void* data, size_t size, std::string* reason) {
    const char* bytes = static_cast<const char*>(data);
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (reason) *reason = std::strerror(n < 0 ? errno : EIO);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

bool writeOutputFile(const std::string& path, const void* data, size_t size, std::string* reason) {
    const int fd = openOutputFile(path, OutputOptions(), reason);
    if (fd < 0) return false;
    if (!writeAllTo(fd, data, size, reason)) {
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        if (reason) *reason = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace tw
