// ProfileLock: flock() on a lock file beside the profile.
#include "engine/io/ProfileLock.h"

#include <fcntl.h>     // open, O_* flags
#include <sys/file.h>  // flock
#include <unistd.h>    // close

#include <cerrno>   // errno
#include <cstring>  // std::strerror

#include "engine/io/AtomicFile.h"  // makePrivateDirectories
#include "engine/io/FileUtils.h"   // joinPath

namespace tw {

ProfileLock::Result ProfileLock::acquire(const std::string& folder, std::string* error) {
    release();
    if (!makePrivateDirectories(folder, error)) return Result::Failed;
    const std::string path = joinPath(folder, fileName());
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *error = "cannot open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int lockError = errno;
        ::close(fd);
        if (lockError == EWOULDBLOCK) return Result::HeldElsewhere;
        *error = "cannot lock " + path + ": " + std::strerror(lockError);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Acquired;
}

void ProfileLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor drops the flock
    fd_ = -1;
}

}  // namespace tw
