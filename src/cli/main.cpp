// z8x33-cli: scrambles and restores files from the command line.

#include <exception>
#include <ostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "interrupt.h"
#include "platform/terminal.h"
#include "run_cli.h"
#include "standard_streams.h"

namespace {

template <typename Char>
int Main(int argc, Char** argv) {
    using z8x::platform::StdStream;
    z8x::platform::UseBinaryStdio();
    InstallInterruptHandlers();

    StandardErrorBuffer errBuffer;
    std::ostream err(&errBuffer);
    StandardInput in;
    StandardOutput out;
    CliStreams io{in, out, err};
    io.errIsTerminal = z8x::platform::IsTerminal(StdStream::Error);
    io.errColumns = static_cast<std::size_t>(z8x::platform::TerminalColumns(StdStream::Error));
    io.inIsTerminal = z8x::platform::IsTerminal(StdStream::Input);
    io.lineErase = io.errIsTerminal && z8x::platform::EnableLineErase(StdStream::Error);

    int status = kExitSomeFailed;
    try {
        const std::vector<NativeString> args(argv + 1, argv + argc);
        status = RunCli(args, io);
    } catch (const std::exception& e) {
        err << kProgramName << ": " << e.what() << '\n' << std::flush;
    }
    RaisePendingInterrupt();
    return status;
}

}  // namespace

// Windows hands the arguments over as UTF-16, whatever the code page.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return Main(argc, argv); }
#else
int main(int argc, char** argv) { return Main(argc, argv); }
#endif
