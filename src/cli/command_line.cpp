#include "command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kDescription =
    "Scrambles files, or restores scrambled files, beside themselves: a.txt becomes\n"
    "a.txt.z8x, and a.txt.z8x becomes a.txt again. The source is never changed; an\n"
    "existing destination is replaced only once every byte went through.\n";

constexpr const char* kFooter =
    "A name that ends in z8x (any letter case) is restored to the name without its\n"
    "last four characters; any other name is scrambled to the name followed by .z8x.\n"
    "-s and -d set the direction for every file instead: -s on a.z8x writes\n"
    "a.z8x.z8x, while -d on a name that does not end in z8x is refused (there is no\n"
    "name to restore it to) unless the output goes to standard output with -c.\n"
    "\n"
    "A file that cannot be done is named on standard error with the reason, and the\n"
    "run goes on with the next one.\n"
    "Exit status: 0 when every file was done, 1 when any was not, 2 for a usage error.\n"
    "\n"
    "Examples:\n"
    "  z8x33-cli report.docx               writes report.docx.z8x\n"
    "  z8x33-cli report.docx.z8x           writes report.docx\n"
    "  z8x33-cli -r photos/                every file under photos/, each by its name\n"
    "  z8x33-cli -dc notes.txt.z8x | less  restores to standard output\n"
    "  tar c dir | z8x33-cli -s - > dir.tar.z8x\n"
    "  z8x33-cli -d - < dir.tar.z8x | tar x\n";

std::string Version() { return std::string(kProgramName) + " " + Z8X_VERSION; }

ParsedCommandLine UsageError(std::ostream& err, std::string message) {
    // CLI11 starts its messages with a capital; ours continue a "program: " prefix.
    if (!message.empty()) message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
    err << kProgramName << ": " << message << "\nTry '" << kProgramName << " --help' for more information.\n";
    return {{}, kExitUsage};
}

void DescribeOptions(CLI::App& app, CliOptions& options, bool& scramble, bool& restore) {
    app.description(kDescription);
    app.footer(kFooter);
    app.set_version_flag("-V,--version", Version(), "Print the version and exit");
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.add_flag("-s,--scramble", scramble, "Scramble every file, whatever its name");
    app.add_flag("-d,--restore", restore, "Restore every file, whatever its name");
    app.add_flag("-r,--recursive", options.recursive, "Do every file under the folders given");
    app.add_flag("-c,--stdout", options.toStdout, "Write to standard output; no file is written");
    app.add_flag("-q,--quiet", options.quiet, "Show no progress line");
    app.add_option("FILE", options.files, "Files to do; - reads standard input and needs -s or -d")
        ->type_name("");
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    CLI::App app{"", kProgramName};
    CliOptions options;
    bool scramble = false;
    bool restore = false;
    DescribeOptions(app, options, scramble, restore);

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::Success& done) {
        return {{}, app.exit(done, out, err)};
    } catch (const CLI::ParseError& e) {
        return UsageError(err, e.what());
    }

    if (scramble && restore) return UsageError(err, "-s and -d cannot both be given");
    if (scramble) options.direction = Direction::Scramble;
    if (restore) options.direction = Direction::Restore;
    if (options.files.empty()) return UsageError(err, "no files given");
    const auto& files = options.files;
    const bool readsInput = std::find(files.begin(), files.end(), kStandardInput) != files.end();
    if (readsInput && !options.direction) {
        return UsageError(err, "standard input (-) needs -s to scramble or -d to restore it");
    }
    return {std::move(options), std::nullopt};
}
