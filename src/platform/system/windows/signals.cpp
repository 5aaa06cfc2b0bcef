#include "platform/system/signals.h"

#include <atomic>

#include "platform/system/windows/wide.h"

namespace grostan {

namespace {

std::atomic<bool> shutdownSignalled{false};

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    shutdownSignalled.store(true);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // Closing the console, log-off and shutdown end the process as soon as
    // this returns: give the message loop time to write Config.cfg and exit.
    for (int waited = 0; waited < 4000; waited += 50) Sleep(50);
    return TRUE;
}

}  // namespace

void InstallSignals() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

void RequestShutdown() { shutdownSignalled.store(true); }

bool ShutdownSignalled() { return shutdownSignalled.load(); }

// Windows has no report signal; the window tests read the screen instead.
bool TakeReportRequest() { return false; }

// Nothing to do: SDL shows its message box from this process on Windows,
// and the game starts no other program that should end with it.
void EndChildrenWithProgram() {}

}  // namespace grostan
