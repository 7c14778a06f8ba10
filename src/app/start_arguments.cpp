#include "app/start_arguments.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/full_path.h"
#include "i18n/translate.h"
#include "text/text.h"

namespace {

using Unit = Text::value_type;

bool StartsWith(const Text& argument, std::string_view ascii) {
    return argument.size() >= ascii.size() && std::equal(ascii.begin(), ascii.end(), argument.begin(),
                                                         [](char a, Unit b) { return static_cast<Unit>(a) == b; });
}

bool Is(const Text& argument, std::string_view ascii) {
    return argument.size() == ascii.size() && StartsWith(argument, ascii);
}

template <typename Units>
std::vector<Text> Split(const Units& units) {
    using Char = typename Units::value_type;
    const bool byNul = units.find(Char{0}) != Units::npos;
    const Char end = byNul ? Char{0} : static_cast<Char>('\n');
    std::vector<Text> paths;
    std::size_t at = 0;
    while (at < units.size()) {
        std::size_t stop = units.find(end, at);
        if (stop == Units::npos) stop = units.size();
        std::size_t last = stop;
        if (!byNul && last > at && units[last - 1] == static_cast<Char>('\r')) --last;
        if (last > at)
            paths.emplace_back(units.begin() + static_cast<std::ptrdiff_t>(at),
                               units.begin() + static_cast<std::ptrdiff_t>(last));
        at = stop + 1;
    }
    return paths;
}

// A list's bytes as paths: bytes themselves on Linux, UTF-16LE or UTF-8 on Windows.
template <typename Char>
std::vector<Text> ListEntries(std::string_view bytes) {
    if constexpr (sizeof(Char) == 1) {
        return Split(bytes);
    } else {
        if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
            static_cast<unsigned char>(bytes[1]) == 0xFE) {
            std::basic_string<Char> units;
            units.reserve(bytes.size() / 2);
            for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
                units.push_back(static_cast<Char>(static_cast<unsigned char>(bytes[at]) |
                                                  static_cast<unsigned char>(bytes[at + 1]) << 8));
            }
            return Split(units);
        }
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        return Split(TextFromUtf8(bytes));
    }
}

}  // namespace

StartArguments ParseStartArguments(std::span<const Text> args) {
    StartArguments parsed;
    bool help = false;
    bool version = false;
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Text& argument = args[i];
        if (!options || argument.size() < 2 || argument[0] != static_cast<Unit>('-')) {
            parsed.sources.push_back({argument, false});
        } else if (Is(argument, "--")) {
            options = false;
        } else if (Is(argument, "-h") || Is(argument, "--help")) {
            help = true;
        } else if (Is(argument, "-V") || Is(argument, "--version")) {
            version = true;
        } else if (Is(argument, "--start")) {
            parsed.startAtOnce = true;
        } else if (Is(argument, "--files-from")) {
            if (i + 1 < args.size()) {
                parsed.sources.push_back({args[++i], true});
            } else if (parsed.error.empty()) {
                parsed.error = TrFormat("option '--%s' requires an argument", {"files-from"});
            }
        } else if (StartsWith(argument, "--files-from=")) {
            parsed.sources.push_back({argument.substr(13), true});
        } else if (parsed.error.empty()) {
            parsed.error = TrFormat("unrecognized option '%s'", {Utf8ForMessage(argument)});
        }
    }
    if (help) {
        parsed.action = StartArguments::Action::Help;
    } else if (version) {
        parsed.action = StartArguments::Action::Version;
    } else if (!parsed.error.empty()) {
        parsed.action = StartArguments::Action::Misused;
    }
    return parsed;
}

std::vector<Text> PathsFromList(std::string_view bytes) { return ListEntries<Unit>(bytes); }

bool ResolveStartPaths(const std::vector<StartArguments::Source>& sources, std::vector<Text>& paths,
                       std::string& error) {
    std::vector<Text> resolved;
    for (const StartArguments::Source& source : sources) {
        if (!source.isList) {
            resolved.push_back(FullPathOf(std::filesystem::path(source.text)));
            continue;
        }
        std::ifstream list(std::filesystem::path(source.text), std::ios::binary);
        std::string bytes;
        if (list) bytes.assign(std::istreambuf_iterator<char>(list), std::istreambuf_iterator<char>());
        if (!list && !list.eof()) {
            error = TrFormat("cannot read the list of files '%s'", {Utf8ForMessage(source.text)});
            return false;
        }
        for (const Text& path : PathsFromList(bytes)) resolved.push_back(FullPathOf(std::filesystem::path(path)));
    }
    paths = std::move(resolved);
    return true;
}

std::string StartUsage(std::string_view program) {
    return TrFormat(
        "Usage: %s [OPTION]... [--] [FILE]...\n"
        "Open the Z8X33 window with each FILE queued (a folder: the files under it),\n"
        "as a drop on the window queues them; the run begins with the Start button.\n"
        "When the window is already open, the files go to it.\n"
        "\n"
        "      --start            start the run at once, without waiting for Start\n"
        "      --files-from LIST  queue the paths listed in the file LIST too, for\n"
        "                         more than a command line holds: one path a line,\n"
        "                         or each ended by a NUL byte when any name holds a\n"
        "                         newline (on Windows UTF-8, or UTF-16LE with its\n"
        "                         byte order mark)\n"
        "  -h, --help             show this help and exit\n"
        "  -V, --version          show the version and exit\n"
        "      --                 every later argument is a FILE, even one that\n"
        "                         starts with '-'\n"
        "\n"
        "The window takes the toolkit's own options too (on Linux Qt's, such as\n"
        "-style NAME or -reverse). The command-line tool z8x33-cli does the same work\n"
        "from a shell or a script.\n",
        {std::string(program)});
}

std::string StartVersion(std::string_view program, std::string_view version) {
    return std::string(program) + " " + std::string(version) + "\n";
}

std::string StartMisuse(std::string_view program, std::string_view error) {
    return std::string(program) + ": " + std::string(error) + "\n" +
           TrFormat("Try '%s --help' for more information.", {std::string(program)}) + "\n";
}
