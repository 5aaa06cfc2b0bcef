#include "platform/sdl/session_end.h"

namespace grostan {

// The session manager sends SIGTERM (or SIGHUP), which the signals catch.
struct SessionEndHook {};

SessionEndWatch::SessionEndWatch(SDL_Window*, std::function<void()>) {}

SessionEndWatch::~SessionEndWatch() = default;

}  // namespace grostan
