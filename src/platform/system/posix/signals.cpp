#include "platform/system/signals.h"

#include <atomic>
#include <csignal>

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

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

pid_t forkingParent = 0;

// Runs in each new child: the kernel ends it when its parent goes; a parent
// that went before the request took effect ends it here.
extern "C" void EndWithParent() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != forkingParent) _exit(1);
}

}  // namespace

void EndChildrenWithProgram() {
    if (forkingParent != 0) return;
    forkingParent = getpid();
    pthread_atfork(nullptr, nullptr, EndWithParent);
}

void InstallSignals() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) Handle(signal, OnShutdownSignal);
    Handle(SIGUSR1, OnReportSignal);
}

void RequestShutdown() { shutdownSignalled.store(true); }

bool ShutdownSignalled() { return shutdownSignalled.load(); }

bool TakeReportRequest() { return reportRequested.exchange(false); }

}  // namespace grostan
