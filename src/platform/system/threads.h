#pragma once
// Threads of the program's own. A desktop has them; a web page served without
// cross-origin isolation has only its one thread, so work that would run
// beside the game runs when its result is asked for instead.

#include <future>

namespace grostan {

// Whether a std::thread can be started.
bool ThreadsAvailable();

// The launch policy for std::async work that may run beside the game.
std::launch BackgroundLaunch();

}  // namespace grostan
