#pragma once
// What the user asked for on the command line, read as gzip reads its own:
// bundled short options, long options and their unique abbreviations, options
// anywhere before "--", and the first mistake reported in getopt's words.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "codec/scramble.h"
#include "display_text.h"

inline constexpr const char* kProgramName = "z8x33-cli";

inline constexpr int kExitDone = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitUsage = 2;

// "-": standard input.
bool IsStandardInput(const NativeString& argument);

struct CliOptions {
    std::optional<Direction> direction;  // empty: each file's name decides
    bool recursive = false;
    bool toStdout = false;
    bool quiet = false;
    bool force = false;
    std::vector<NativeString> files;
};

struct ParsedCommandLine {
    CliOptions options;
    // Set when the program ends here: after --help or --version (0) or a usage error (2).
    std::optional<int> exitStatus;
    // The help or the version, for standard output.
    std::string output;
};

// `args` are the arguments after the program name. Usage errors go to `err`.
ParsedCommandLine ParseCommandLine(std::span<const NativeString> args, std::ostream& err);
