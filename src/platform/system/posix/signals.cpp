#include "platform/system/signals.h"

#include <atomic>
#include <csignal>

namespace grostan {

namespace {

std::atomic<bool> shutdownSignalled{false};
std::atomic<bool> reportRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flags are set from a signal handler");

extern "C" void OnShutdownSignal(int) { shutdownSignalled.store(true); }
extern "C" void OnReportSignal(int) { reportRequested.store(true); }

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignals() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) Handle(signal, OnShutdownSignal);
    Handle(SIGUSR1, OnReportSignal);
}

void RequestShutdown() { shutdownSignalled.store(true); }

bool ShutdownSignalled() { return shutdownSignalled.load(); }

bool TakeReportRequest() { return reportRequested.exchange(false); }

}  // namespace grostan
