// The stop signals' handler: one async-signal-safe store.
#include "platform/StopSignals.h"

#include <signal.h>

#include <atomic>
#include <initializer_list>

namespace korvane {

namespace {

std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores without a lock");

void recordSignal(int signal) { g_stopSignal.store(signal, std::memory_order_relaxed); }

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = recordSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
        // A signal ignored from the start stays ignored (nohup; a background job's SIGINT).
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

int stopSignal() { return g_stopSignal.load(std::memory_order_relaxed); }

}  // namespace korvane
