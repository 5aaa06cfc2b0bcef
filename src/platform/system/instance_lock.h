#pragma once
// One game per user folder: a lock on a file there, held while the game runs,
// so two games never rewrite one Config.cfg. The system drops the lock when
// the process ends, however it ends, so a crash leaves no stale lock behind.

#include <cstdint>
#include <filesystem>

namespace grostan {

inline constexpr const char* kLockFile = "grostan.lock";

class InstanceLock {
public:
    enum class State {
        kHeld,       // this process holds it
        kBusy,       // another process holds it
        kUnlockable  // the file cannot be opened (a read-only folder): run without
    };

    explicit InstanceLock(const std::filesystem::path& file);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return state_; }

private:
    [[maybe_unused]] std::intptr_t handle_ = -1;  // a descriptor; a HANDLE on Windows; none in a page
    State state_ = State::kUnlockable;
};

}  // namespace grostan
