#include "process_streams.h"

#include "platform/terminal.h"

using z8x::platform::StdStream;

ProcessStreams::ProcessStreams() : err_(&errBuffer_), io_{in_, out_, err_} {
    z8x::platform::UseBinaryStdio();
    io_.errIsTerminal = z8x::platform::IsTerminal(StdStream::Error);
    io_.errColumns = static_cast<std::size_t>(z8x::platform::TerminalColumns(StdStream::Error));
    io_.inIsTerminal = z8x::platform::IsTerminal(StdStream::Input);
    io_.outIsTerminal = z8x::platform::IsTerminal(StdStream::Output);
    io_.lineErase = io_.errIsTerminal && z8x::platform::TerminalErasesLines(StdStream::Error);
}
