// z8x33-cli: scrambles and restores files from the command line.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "interrupt.h"
#include "platform/terminal.h"
#include "run_cli.h"

int main(int argc, char** argv) {
    using z8x::platform::StdStream;
    z8x::platform::UseBinaryStdio();
    // Our own buffers are large; the C streams' locks and a flush of the
    // output before each read would only slow them down.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    InstallInterruptHandlers();

    const std::vector<std::string> args(argv + 1, argv + argc);
    const CliStreams io{std::cin, std::cout, std::cerr, z8x::platform::IsTerminal(StdStream::Error),
                        static_cast<std::size_t>(z8x::platform::TerminalColumns(StdStream::Error))};
    int status = kExitSomeFailed;
    try {
        status = RunCli(args, io);
    } catch (const std::exception& e) {
        std::cerr << kProgramName << ": " << e.what() << '\n';
    }
    RaisePendingInterrupt();
    return status;
}
