#include "platform/linux/UserFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

UserFolderLock::~UserFolderLock() {
    release();
}

UserFolderLock::Result UserFolderLock::acquire(const std::string& folder) {
    release();
    const std::string path = folder + "/" + kFileName;
    // Close-on-exec: a program started by the game (a link opener) must not keep the lock alive.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Result::Unavailable;
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::HeldElsewhere : Result::Unavailable;
    }
    fd_ = fd;
    return Result::Acquired;
}

void UserFolderLock::release() {
    if (fd_ < 0) return;
    // Closing lets go, as the end of the process does.
    ::close(fd_);
    fd_ = -1;
}
