#pragma once
// The end of the user's session (log-off, shutdown) as the window hears it:
// the game then ends as on a shutdown signal, writing Config.cfg and asking
// nothing.

namespace grostan {

// Called once the window exists.
void WatchSessionEnd();

}  // namespace grostan
