#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>
#include <cerrno>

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

std::error_code WriteAll(int fd, const std::byte* data, std::size_t size) noexcept {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {errno, std::generic_category()};
        }
        if (n == 0) return std::make_error_code(std::errc::io_error);
        done += static_cast<std::size_t>(n);
    }
    return {};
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

std::error_code ReadStandardInput(std::span<std::byte> buffer, std::size_t& got) noexcept {
    got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(STDIN_FILENO, buffer.data() + got, buffer.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {errno, std::generic_category()};
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code WriteStandardOutput(std::span<const std::byte> data) noexcept {
    return WriteAll(STDOUT_FILENO, data.data(), data.size());
}

std::error_code WriteStandardError(std::string_view text) noexcept {
    return WriteAll(STDERR_FILENO, reinterpret_cast<const std::byte*>(text.data()), text.size());
}

bool TerminalErasesLines(StdStream) noexcept { return true; }

}  // namespace z8x::platform
