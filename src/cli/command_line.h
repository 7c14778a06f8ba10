#pragma once
// What the user asked for on the command line.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "codec/scramble.h"

inline constexpr const char* kProgramName = "z8x33-cli";
// The argument that stands for standard input.
inline constexpr const char* kStandardInput = "-";

struct CliOptions {
    std::optional<Direction> direction;  // empty: each file's name decides
    bool recursive = false;
    bool toStdout = false;
    bool quiet = false;
    std::vector<std::string> files;
};

struct ParsedCommandLine {
    CliOptions options;
    // Set when the program ends here: after --help or --version (0) or a usage error (2).
    std::optional<int> exitStatus;
};

inline constexpr int kExitDone = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitUsage = 2;

// `args` are the arguments after the program name. Help and version go to `out`,
// usage errors to `err`.
ParsedCommandLine ParseCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err);
