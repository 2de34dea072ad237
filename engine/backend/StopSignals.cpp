// Stop signals: the handler stores the number in a lock-free atomic, nothing else (it runs in
// signal context).
#include "engine/backend/StopSignals.h"

#include <csignal>  // sigaction, SIGINT, SIGTERM, SIGHUP, sig_atomic_t

namespace tw {
namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void recordStopSignal(int signal) { g_signal = signal; }

void recordOn(int signal) {
    struct sigaction action {};
    action.sa_handler = recordStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void installStopSignalHandlers() {
    recordOn(SIGINT);
    recordOn(SIGTERM);
    recordOn(SIGHUP);
}

void installHangUpHandler() { recordOn(SIGHUP); }

int pendingStopSignal() { return g_signal; }

const char* stopSignalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

int exitCodeForSignal(int signal) { return 128 + signal; }

void clearPendingStopSignal() { g_signal = 0; }

}  // namespace tw
