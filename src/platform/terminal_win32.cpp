#include "platform/terminal.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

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

}  // namespace z8x::platform
