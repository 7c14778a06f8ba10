#pragma once
// What the command line needs of its standard streams: whether they are
// terminals, and reading and writing them with the system's reasons on failure.

#include <cstddef>
#include <span>
#include <string_view>
#include <system_error>

namespace z8x::platform {

enum class StdStream { Input, Output, Error };

bool IsTerminal(StdStream stream) noexcept;

// Columns of the terminal behind `stream`; 0 when it is not a terminal or will not say.
int TerminalColumns(StdStream stream) noexcept;

// Makes the standard streams carry bytes unchanged (no newline translation).
void UseBinaryStdio() noexcept;

// Fills `buffer` from standard input unless the input ends first; `got` tells how much arrived.
std::error_code ReadStandardInput(std::span<std::byte> buffer, std::size_t& got) noexcept;

// Writes all of `data` to standard output, or fails.
std::error_code WriteStandardOutput(std::span<const std::byte> data) noexcept;

// Writes UTF-8 text to standard error. A Windows console is given it as UTF-16,
// so that names read right whatever the console's code page.
std::error_code WriteStandardError(std::string_view text) noexcept;

// Whether the terminal behind `stream` acts on "erase to the end of the line"
// (ESC [ K). Where it may not, a line is overwritten with spaces instead.
bool TerminalErasesLines(StdStream stream) noexcept;

}  // namespace z8x::platform
