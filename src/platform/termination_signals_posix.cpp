#include "platform/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <mutex>

namespace z8x::platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// Written by the handler, which may run on any thread at any moment.
volatile std::sig_atomic_t g_writeFd = -1;

void OnTerminationSignal(int signal) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe drops the byte: one waiting signal is enough to close.
    [[maybe_unused]] const auto written = ::write(g_writeFd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

std::error_code WatchTerminationSignals(int& readFd) noexcept {
    static std::once_flag once;
    static int installedReadFd = -1;
    static int installError = 0;
    std::call_once(once, [] {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
            installError = errno;
            return;
        }
        g_writeFd = fds[1];
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : kSignals) {
            if (::sigaction(signal, &action, nullptr) != 0) installError = errno;
        }
        installedReadFd = fds[0];
    });
    if (installError != 0) return {installError, std::system_category()};
    readFd = installedReadFd;
    return {};
}

int TakeTerminationSignal(int readFd) noexcept {
    unsigned char byte = 0;
    const auto got = ::read(readFd, &byte, 1);
    return got == 1 ? byte : 0;
}

}  // namespace z8x::platform
