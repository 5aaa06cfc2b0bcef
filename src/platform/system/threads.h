#pragma once
// Threads of the program's own. A desktop has them. The web build has only
// the page's one thread, by choice: its pages are isolated from other origins
// (for the browser's fine clock) and could have threads, but the advertising,
// the only work that runs beside the game, is not part of the web build, and
// threads would cost the page a pool of workers at start. Work that would run
// beside the game there runs when its result is asked for instead.

#include <future>

namespace grostan {

// Whether a std::thread can be started.
bool ThreadsAvailable();

// The launch policy for std::async work that may run beside the game.
std::launch BackgroundLaunch();

}  // namespace grostan
