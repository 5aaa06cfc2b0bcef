#pragma once
// Losing the display (the X server ends or its connection breaks). Xlib's own
// answer is exit() from inside whatever call noticed it, which runs the static
// destructors while the audio thread is still mixing. Watched, the loss only
// raises a flag, and the game ends the way a signal ends it. One answer per
// window system: x11/ watches, windows/ has nothing to watch.

#include <SDL.h>

namespace grostan {

// Takes over the display connection's I/O error for the window's display
// (an X11 display only; other video drivers report nothing).
void WatchDisplayLoss(SDL_Window* window);
// Takes the I/O error back should a library have set its own since (called
// from the event loop).
void KeepWatchingDisplay();
// The display connection has broken since the watch began.
bool DisplayLost();

// Keeps the root window's property changes away from SDL (X11 only): it
// hears them for colour profiles, which the game does not use, and asks
// each one's name without checking the answer, so one still queued when the
// display goes (as when the window manager ends just before it) would crash
// it. Called once the window has its renderer (which may make the window
// anew, asking for them again).
void IgnoreRootPropertyChanges(SDL_Window* window);

// Where the pointer is relative to the window's top-left corner, as the
// display server has it now (SDL's own figures may still wait for events
// while a window manager moves the window). False where it cannot be asked.
bool ServerPointerPosition(SDL_Window* window, int& x, int& y);

}  // namespace grostan
