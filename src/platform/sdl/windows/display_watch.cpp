#include "platform/sdl/display_watch.h"

namespace grostan {

// Windows' display lasts as long as the session, whose end the window hears
// as a message (session_end.cpp). The server's pointer is not asked for
// either: the host then lets the pointer go at once after a change of mode.
void WatchDisplayLoss(SDL_Window*) {}
void KeepWatchingDisplay() {}
bool DisplayLost() { return false; }
void IgnoreRootPropertyChanges(SDL_Window*) {}
bool ServerPointerPosition(SDL_Window*, int&, int&) { return false; }

}  // namespace grostan
