#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace z8x::platform {

namespace {

int Descriptor(StdStream stream) noexcept {
    switch (stream) {
        case StdStream::Input: return STDIN_FILENO;
        case StdStream::Output: return STDOUT_FILENO;
        case StdStream::Error: return STDERR_FILENO;
    }
    return -1;
}

}  // namespace

bool IsTerminal(StdStream stream) noexcept { return ::isatty(Descriptor(stream)) == 1; }

int TerminalColumns(StdStream stream) noexcept {
    winsize size{};
    if (::ioctl(Descriptor(stream), TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

// POSIX streams never translate newlines.
void UseBinaryStdio() noexcept {}

}  // namespace z8x::platform
