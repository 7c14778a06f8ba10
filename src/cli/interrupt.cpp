#include "interrupt.h"

#include <atomic>
#include <csignal>

namespace {

// Lock-free atomics are the shared state a signal handler may touch.
std::atomic<int> g_pendingSignal{0};
// How many DeferInterrupts live: a pass's inside a batch's.
std::atomic<int> g_deferring{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Runs on whichever thread the system picks: the main thread on POSIX, a
// thread of its own for Ctrl-C on Windows.
extern "C" void OnInterrupt(int signal) {
    g_pendingSignal.store(signal);
    if (g_deferring.load() == 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

constexpr int kInterrupts[] = {
    SIGINT,
    SIGTERM,
#ifdef SIGHUP
    SIGHUP,
#endif
#ifdef SIGQUIT
    SIGQUIT,
#endif
};

}  // namespace

void InstallInterruptHandlers() {
    for (const int signal : kInterrupts) {
        // A signal the caller ignores (nohup, a background job) stays ignored.
        if (std::signal(signal, OnInterrupt) == SIG_IGN) std::signal(signal, SIG_IGN);
    }
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

int PendingInterrupt() noexcept { return g_pendingSignal.load(); }

void RaisePendingInterrupt() {
    if (const int signal = g_pendingSignal.load()) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

DeferInterrupts::DeferInterrupts() noexcept { g_deferring.fetch_add(1); }

DeferInterrupts::~DeferInterrupts() { g_deferring.fetch_sub(1); }
