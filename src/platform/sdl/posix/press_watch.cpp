#include "platform/sdl/press_watch.h"

namespace grostan {

// X11 delivers every press SDL reports.
struct DroppedPresses {};

PressWatch::PressWatch(SDL_Window*) {}

PressWatch::~PressWatch() = default;

}  // namespace grostan
