#pragma once
// Signals the game answers. Logout, `kill`, Ctrl+C in a terminal and a lost
// terminal ask the program to end; SIGUSR1 asks the window to report its
// state on standard error (a diagnostic that window tests rely on). The
// handlers only raise flags; the message loop acts on them on its own thread.
// On Windows the console's Ctrl+C, its closing and the end of the session
// (log-off, shutdown) are the shutdown signals; there is no report signal.

namespace grostan {

// SIGTERM, SIGINT and SIGHUP end the game from now on; SIGUSR1 asks for a report.
void InstallSignals();
// The session is ending, as the window heard it: the same as a shutdown signal.
void RequestShutdown();
// A shutdown signal has arrived since the program started.
bool ShutdownSignalled();
// A report was asked for since the last call.
bool TakeReportRequest();
// Child processes forked from now on end when this process ends, however it
// ends (a message box a library shows from a child goes with the program).
void EndChildrenWithProgram();

}  // namespace grostan
