// z8x33-cli: scrambles and restores files from the command line.

#include <exception>
#include <string>
#include <vector>

#include "command_line.h"
#include "interrupt.h"
#include "process_streams.h"
#include "run_cli.h"

namespace {

template <typename Char>
int Main(int argc, Char** argv) {
    InstallInterruptHandlers();
    ProcessStreams streams;
    int status = kExitSomeFailed;
    try {
        const std::vector<NativeString> args(argv + 1, argv + argc);
        status = RunCli(args, streams.io());
    } catch (const std::exception& e) {
        streams.err() << kProgramName << ": " << e.what() << '\n' << std::flush;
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
