// Scrambles or restores one file beside itself through the window's own pass,
// so that the Linux and the Windows builds can be checked against each other.
//   pass_tool scramble|restore FILE
// Exit status: 0 done, 1 not done (the reason on stderr), 2 wrong usage.

#include <filesystem>
#include <iostream>

#include "batch/scramble_file.h"

namespace {

template <typename Char>
int Run(int argc, Char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pass_tool scramble|restore FILE\n";
        return 2;
    }
    // Compared as paths: the arguments are narrow on Linux and wide on Windows.
    const std::filesystem::path verb(argv[1]);
    const std::filesystem::path file(argv[2]);
    PassResult why;
    int done = 0;
    if (verb == "scramble") {
        done = ScrambleFile(file, {}, &why);
    } else if (verb == "restore") {
        done = RestoreFile(file, {}, &why);
    } else {
        std::cerr << "usage: pass_tool scramble|restore FILE\n";
        return 2;
    }
    if (done == 1) return 0;
    std::cerr << "pass_tool: " << DescribePassError(why.error) << ": " << why.os.message() << '\n';
    return 1;
}

}  // namespace

#ifdef _WIN32
// Wide arguments: a Korean file name must reach the pass unchanged.
int wmain(int argc, wchar_t** argv) { return Run(argc, argv); }
#else
int main(int argc, char** argv) { return Run(argc, argv); }
#endif
