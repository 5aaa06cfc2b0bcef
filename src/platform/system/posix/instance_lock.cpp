#include "platform/system/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace grostan {

InstanceLock::InstanceLock(const std::filesystem::path& file) {
    // Close-on-exec: a browser started from the game must not inherit the
    // lock and keep it after the game has ended.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::kHeld;
    } else {
        state_ = errno == EWOULDBLOCK ? State::kBusy : State::kUnlockable;
    }
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace grostan
