#include "cli_harness.h"

#include <algorithm>
#include <sstream>

#include "run_cli.h"

namespace testing_support {

CurrentFolder::CurrentFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

std::vector<std::string> Words(std::string_view commandLine) {
    std::vector<std::string> words;
    while (!commandLine.empty()) {
        const auto space = commandLine.find(' ');
        words.emplace_back(commandLine.substr(0, space));
        if (space == std::string_view::npos) break;
        commandLine.remove_prefix(space + 1);
    }
    return words;
}

CliOutcome RunCliIn(const std::filesystem::path& folder, std::string_view commandLine, const CliRunOptions& options) {
    CurrentFolder here(folder);
    std::istringstream in(options.input);
    std::ostringstream out;
    std::ostringstream err;
    const auto args = Words(commandLine);
    CliOutcome outcome;
    outcome.status = RunCli(args, CliStreams{in, out, err, options.terminal, options.columns});
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

std::string Tree(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto name = entry.path().lexically_relative(folder).generic_u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const auto& name : names) joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

}  // namespace testing_support
