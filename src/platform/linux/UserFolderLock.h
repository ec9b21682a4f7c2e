#pragma once

#include <string>

// An advisory lock on a file in the per-user folder, held by one running copy of the game at a
// time. The system drops it when its holder ends in any way, a crash or a kill included; programs
// the holder starts do not inherit it.
class UserFolderLock {
  public:
    static constexpr const char* kFileName = "running.lock";

    enum class Result {
        Acquired,       // this process holds the folder now
        HeldElsewhere,  // another running copy holds it
        Unavailable,    // the lock file cannot be opened; nothing is held
    };

    UserFolderLock() = default;
    ~UserFolderLock();
    UserFolderLock(const UserFolderLock&) = delete;
    UserFolderLock& operator=(const UserFolderLock&) = delete;

    // Takes the lock of the folder without waiting.
    Result acquire(const std::string& folder);
    bool held() const { return fd_ >= 0; }
    void release();

  private:
    int fd_ = -1;
};
