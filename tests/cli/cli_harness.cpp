#include "cli_harness.h"

#include <algorithm>
#include <cstring>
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

std::error_code StringSource::Read(std::span<std::byte> buffer, std::size_t& got) {
    got = std::min(buffer.size(), text_.size() - at_);
    std::memcpy(buffer.data(), text_.data() + at_, got);
    at_ += got;
    return {};
}

std::error_code StringSink::Write(std::span<const std::byte> data) {
    if (failure_) return failure_;
    text_.append(reinterpret_cast<const char*>(data.data()), data.size());
    return {};
}

std::vector<NativeString> Words(std::string_view commandLine) {
    std::vector<NativeString> words;
    while (!commandLine.empty()) {
        const auto space = commandLine.find(' ');
        words.push_back(U8(commandLine.substr(0, space)).native());
        if (space == std::string_view::npos) break;
        commandLine.remove_prefix(space + 1);
    }
    return words;
}

CliOutcome RunCliIn(const std::filesystem::path& folder, std::string_view commandLine, const CliRunOptions& options) {
    return RunCliIn(folder, Words(commandLine), options);
}

CliOutcome RunCliIn(const std::filesystem::path& folder, const std::vector<NativeString>& args,
                    const CliRunOptions& options) {
    CurrentFolder here(folder);
    StringSource in(options.input);
    StringSink out;
    std::ostringstream err;
    CliStreams io{in, out, err};
    io.errIsTerminal = options.terminal;
    io.errColumns = options.columns;
    io.inIsTerminal = options.inputTerminal;
    io.outIsTerminal = options.outputTerminal;
    CliOutcome outcome;
    outcome.status = RunCli(args, io);
    outcome.out = out.text();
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
