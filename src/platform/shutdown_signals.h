#pragma once
// Logout, `kill`, Ctrl+C in a terminal and a lost terminal ask the program to
// end. The handlers only raise a flag; the message loop sees it and the game
// shuts down in order on its own thread.

namespace grostan {

// SIGTERM, SIGINT and SIGHUP raise the flag from now on.
void InstallShutdownSignals();
// A shutdown signal has arrived since the program started.
bool ShutdownSignalled();

}  // namespace grostan
