#include "platform/system/threads.h"

namespace grostan {

// Built without threads: no SharedArrayBuffer, so no cross-origin isolation
// is needed to serve the game.
bool ThreadsAvailable() { return false; }

std::launch BackgroundLaunch() { return std::launch::deferred; }

}  // namespace grostan
