#include "platform/system/signals.h"

namespace grostan {

// A page gets no signals: closing the tab simply ends it. What the game saved
// went to the browser's storage as it was saved (replaced_file.cpp).
void InstallSignals() {}
bool ShutdownSignalled() { return false; }
bool TakeReportRequest() { return false; }

}  // namespace grostan
