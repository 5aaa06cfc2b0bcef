/*
 * Installs handlers for SIGTERM, SIGINT and SIGHUP that only store a lock-free atomic flag, which
 * ShutdownSignalled reads on the loop's own thread.
 */
#include "platform/shutdown_signals.h"

#include <atomic>
#include <csignal>

namespace grostan {

namespace {

std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void OnShutdownSignal(int) { signalled.store(true); }

}  // namespace

void InstallShutdownSignals() {
    struct sigaction action {};
    action.sa_handler = OnShutdownSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupts rather than failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool ShutdownSignalled() { return signalled.load(); }

}  // namespace grostan
