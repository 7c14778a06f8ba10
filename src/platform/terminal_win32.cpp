#include "platform/terminal.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <string>

namespace z8x::platform {

namespace {

HANDLE Handle(StdStream stream) noexcept {
    switch (stream) {
        case StdStream::Input: return ::GetStdHandle(STD_INPUT_HANDLE);
        case StdStream::Output: return ::GetStdHandle(STD_OUTPUT_HANDLE);
        case StdStream::Error: return ::GetStdHandle(STD_ERROR_HANDLE);
    }
    return INVALID_HANDLE_VALUE;
}

std::error_code LastError() noexcept { return {static_cast<int>(::GetLastError()), std::system_category()}; }

// Requests of at most 1 GiB: a DWORD counts them.
constexpr std::size_t kLargestRequest = std::size_t{1} << 30;

std::error_code WriteAll(HANDLE h, const void* data, std::size_t size) noexcept {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const auto want = static_cast<DWORD>(std::min(size - done, kLargestRequest));
        DWORD n = 0;
        if (!::WriteFile(h, bytes + done, want, &n, nullptr)) return LastError();
        if (n == 0) return std::make_error_code(std::errc::io_error);
        done += n;
    }
    return {};
}

std::error_code WriteConsoleUtf8(HANDLE h, std::string_view text) noexcept {
    if (text.empty()) return {};
    try {
        const int length = static_cast<int>(text.size());
        const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
        if (units <= 0) return LastError();
        std::wstring wide(static_cast<std::size_t>(units), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), units);
        DWORD written = 0;
        if (!::WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) return LastError();
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
    return {};
}

}  // namespace

// A console handle answers GetConsoleMode; files and pipes do not.
bool IsTerminal(StdStream stream) noexcept {
    DWORD mode = 0;
    return ::GetConsoleMode(Handle(stream), &mode) != 0;
}

int TerminalColumns(StdStream stream) noexcept {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(Handle(stream), &info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

void UseBinaryStdio() noexcept {
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
}

std::error_code ReadStandardInput(std::span<std::byte> buffer, std::size_t& got) noexcept {
    got = 0;
    const HANDLE h = Handle(StdStream::Input);
    while (got < buffer.size()) {
        const auto want = static_cast<DWORD>(std::min(buffer.size() - got, kLargestRequest));
        DWORD n = 0;
        if (!::ReadFile(h, buffer.data() + got, want, &n, nullptr)) {
            // The writing end of a pipe was closed: that is the end of the input.
            if (::GetLastError() == ERROR_BROKEN_PIPE) break;
            return LastError();
        }
        if (n == 0) break;
        got += n;
    }
    return {};
}

std::error_code WriteStandardOutput(std::span<const std::byte> data) noexcept {
    return WriteAll(Handle(StdStream::Output), data.data(), data.size());
}

std::error_code WriteStandardError(std::string_view text) noexcept {
    const HANDLE h = Handle(StdStream::Error);
    if (IsTerminal(StdStream::Error)) return WriteConsoleUtf8(h, text);
    return WriteAll(h, text.data(), text.size());
}

// Consoles differ: older ones print the sequence, and Wine's takes the mode
// that asks for it and still prints it. Spaces work on all of them.
bool TerminalErasesLines(StdStream) noexcept { return false; }

}  // namespace z8x::platform
