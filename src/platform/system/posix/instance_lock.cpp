#include "platform/system/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace grostan {

InstanceLock::InstanceLock(const std::filesystem::path& file) {
    // Close-on-exec: a browser started from the game must not inherit the
    // lock and keep it after the game has ended.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    handle_ = fd;
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::kHeld;
    } else {
        state_ = errno == EWOULDBLOCK ? State::kBusy : State::kUnlockable;
    }
}

InstanceLock::~InstanceLock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

}  // namespace grostan
