#include "platform/system/instance_lock.h"

#include "platform/system/windows/wide.h"

namespace grostan {

InstanceLock::InstanceLock(const std::filesystem::path& file) {
    // Not inheritable (no security attributes): a browser started from the
    // game does not keep the lock after the game has ended.
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    handle_ = reinterpret_cast<std::intptr_t>(h);
    // A byte-range lock: Windows releases it when the process ends, however it ends.
    OVERLAPPED at{};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        state_ = State::kHeld;
    else
        state_ = GetLastError() == ERROR_LOCK_VIOLATION ? State::kBusy : State::kUnlockable;
}

InstanceLock::~InstanceLock() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace grostan
