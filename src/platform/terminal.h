#pragma once
// What the command line needs to know about its standard streams.

namespace z8x::platform {

enum class StdStream { Input, Output, Error };

bool IsTerminal(StdStream stream) noexcept;

// Columns of the terminal behind `stream`; 0 when it is not a terminal or will not say.
int TerminalColumns(StdStream stream) noexcept;

// Makes the standard streams carry bytes unchanged (no newline translation).
void UseBinaryStdio() noexcept;

}  // namespace z8x::platform
