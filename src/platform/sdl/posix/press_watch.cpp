#include "platform/sdl/press_watch.h"

namespace grostan {

// X11 delivers every press SDL reports, and nothing else to count.
PressWatch::PressWatch() = default;
PressWatch::~PressWatch() = default;
int PressWatch::Take(int) { return 0; }
void PressWatch::Count(int) {}

}  // namespace grostan
