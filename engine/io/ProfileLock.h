// An advisory lock that marks a profile folder as in use by one running copy of the game.
#pragma once

#include <string>  // std::string

namespace tw {

/// Holds an exclusive flock() on "<folder>/settings.lock" while the object lives (the lock also
/// ends with the process, however it ends, so a crash never leaves the profile locked).
class ProfileLock {
public:
    enum class Result { Acquired, HeldElsewhere, Failed };

    ProfileLock() = default;
    ~ProfileLock() { release(); }
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    /// Takes the lock on `folder` (created private when missing), without waiting. Failed (reason
    /// in `error`) when the lock file cannot be made, e.g. on a read-only folder.
    Result acquire(const std::string& folder, std::string* error);
    void release();
    bool held() const { return fd_ >= 0; }

    /// Name of the lock file inside the folder.
    static const char* fileName() { return "settings.lock"; }

private:
    int fd_ = -1;
};

}  // namespace tw
