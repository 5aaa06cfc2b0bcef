#pragma once
// Losing the display (the X server ends or its connection breaks). Xlib's own
// answer is exit() from inside whatever call noticed it, which runs the static
// destructors while the audio thread is still mixing. Watched, the loss only
// raises a flag, and the game ends the way a signal ends it.

#include <SDL.h>

namespace grostan {

// Takes over the display connection's I/O error for the window's display
// (X11 only; other video drivers report nothing).
void WatchDisplayLoss(SDL_Window* window);
// The display connection has broken since the watch began.
bool DisplayLost();

}  // namespace grostan
