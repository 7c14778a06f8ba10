#pragma once
// What a start of the window was asked to do, read from its arguments after
// the toolkit took its own (Qt's -style, -reverse, ...). Both windows read
// them the same way:
//   -h, --help             the usage, then the program ends
//   -V, --version          the version, then the program ends
//   --start                the run begins once the files are queued (without
//                          it the window waits for 시작, as it always did)
//   --files-from LIST      the paths listed in the file LIST, any number of
//                          them (a command line holds 32,767 characters on
//                          Windows); --files-from=LIST too
//   --                     the end of options: every later argument is a path
// Every other argument is a path; one that starts with '-' before "--" is an
// unknown option, so a file named "-style" is given as "-- -style".

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

// The exit status of a start whose arguments were misused.
inline constexpr int kStartMisusedStatus = 2;

struct StartArguments {
    enum class Action {
        OpenWindow,  // queue `paths` (and start when asked)
        Help,        // print StartUsage() and end with status 0
        Version,     // print StartVersion() and end with status 0
        Misused,     // print `error` and a hint at --help, end with status 2
    };
    // One path, or one list of paths to read (--files-from), in the order given.
    struct Source {
        Text text;
        bool isList = false;
        bool operator==(const Source&) const = default;
    };

    Action action = Action::OpenWindow;
    std::vector<Source> sources;
    bool startAtOnce = false;
    std::string error;  // UTF-8, translated
};

// `args`: the arguments after the program's name. --help and --version before
// "--" win over everything else, a misuse included.
StartArguments ParseStartArguments(std::span<const Text> args);

// A --files-from list's paths. Linux: names are bytes, so the list is bytes
// too (UTF-8 by convention); entries end with NUL when the list holds any NUL
// (the only form that carries a name with a newline), with a newline (LF or
// CR LF) otherwise. Windows: UTF-16LE when the list starts with its byte order
// mark FF FE (the only form that carries a name that is not valid Unicode),
// UTF-8 (an EF BB BF mark skipped) otherwise, separated as on Linux. Empty
// entries are skipped.
std::vector<Text> PathsFromList(std::string_view bytes);

// The sources as the paths to queue, full as a drop gives them, lists read in
// their place. False, with `error` (UTF-8, translated), when a list cannot be
// read; nothing is queued then.
bool ResolveStartPaths(const std::vector<StartArguments::Source>& sources, std::vector<Text>& paths,
                       std::string& error);

// What --help and --version print (UTF-8, translated). `program`: the name
// the usage shows ("z8x33", "Z8X33.exe").
std::string StartUsage(std::string_view program);
std::string StartVersion(std::string_view program, std::string_view version);
// The line a misuse prints: the error and where the usage is.
std::string StartMisuse(std::string_view program, std::string_view error);
