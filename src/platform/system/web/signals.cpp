#include "platform/system/signals.h"

namespace grostan {

// A page gets no signals: closing the tab simply ends it, and what the game
// saved is already in the browser's storage.
void InstallSignals() {}
bool ShutdownSignalled() { return false; }
bool TakeReportRequest() { return false; }

}  // namespace grostan
