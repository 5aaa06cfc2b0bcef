#include "platform/system/instance_lock.h"

namespace grostan {

// Every tab of the page runs its own game on its own copy of the stored
// files; the last one to save wins, as with two browsers. No lock to take.
InstanceLock::InstanceLock(const std::filesystem::path&) : state_(State::kHeld) {}

InstanceLock::~InstanceLock() = default;

}  // namespace grostan
