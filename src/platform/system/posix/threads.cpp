/*
 * A desktop always has threads, so background work runs asynchronously.
 */
#include "platform/system/threads.h"

namespace grostan {

bool ThreadsAvailable() { return true; }

std::launch BackgroundLaunch() { return std::launch::async; }

}  // namespace grostan
