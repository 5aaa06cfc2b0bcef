#include "platform/system/threads.h"

namespace grostan {

// Built without threads, by choice (threads.h): no worker pool to start, and
// a page that works on any static server, isolated or not.
bool ThreadsAvailable() { return false; }

std::launch BackgroundLaunch() { return std::launch::deferred; }

}  // namespace grostan
