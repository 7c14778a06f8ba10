#pragma once
// Runs the command line in-process, in a folder of the test's choosing, as if
// typed there.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

// Makes `folder` the current folder for the guard's life.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};

struct CliOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The words of `commandLine`, split at single spaces (no quoting).
std::vector<std::string> Words(std::string_view commandLine);

struct CliRunOptions {
    std::string input;
    bool terminal = false;
    std::size_t columns = 0;
};

inline CliRunOptions WithInput(std::string input) {
    CliRunOptions options;
    options.input = std::move(input);
    return options;
}

// Standard error as a terminal `columns` wide (0: width unknown).
inline CliRunOptions OnTerminal(std::size_t columns = 0, std::string input = {}) {
    CliRunOptions options;
    options.input = std::move(input);
    options.terminal = true;
    options.columns = columns;
    return options;
}

// `commandLine` without the program name, run in `folder`.
CliOutcome RunCliIn(const std::filesystem::path& folder, std::string_view commandLine,
                    const CliRunOptions& options = {});

// The folder's names, recursively, relative to it and joined by spaces: "a b sub sub/c".
std::string Tree(const std::filesystem::path& folder);

}  // namespace testing_support
