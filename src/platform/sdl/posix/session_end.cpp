#include "platform/sdl/session_end.h"

namespace grostan {

// The session manager sends SIGTERM (or SIGHUP), which the signals catch.
void WatchSessionEnd() {}

}  // namespace grostan
