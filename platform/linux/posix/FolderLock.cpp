#include "platform/linux/posix/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kavo {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    // A folder opened for reading is enough for flock, and no file inside
    // it has to be created or left behind for the lock.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        outcome_ = Outcome::held;
        return;
    }
    if (errno == EWOULDBLOCK) {
        outcome_ = Outcome::heldByOther;
    } else {
        error_ = errno;
    }
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    // Closing the last descriptor releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

} // namespace kavo
