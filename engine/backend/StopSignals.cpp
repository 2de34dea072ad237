// Stop signals: the handler stores the number in a lock-free atomic, nothing else (it runs in
// signal context).
#include "engine/backend/StopSignals.h"

#include <csignal>  // sigaction, SIGINT, SIGTERM, sig_atomic_t

namespace tw {
namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void recordStopSignal(int signal) { g_signal = signal; }

}  // namespace

void installStopSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = recordStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int pendingStopSignal() { return g_signal; }

int exitCodeForSignal(int signal) { return 128 + signal; }

void clearPendingStopSignal() { g_signal = 0; }

}  // namespace tw
