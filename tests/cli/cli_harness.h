#pragma once
// Runs the command line in-process, in a folder of the test's choosing, as if
// typed there.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "byte_streams.h"
#include "display_text.h"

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

// Standard input from a string.
class StringSource final : public ByteSource {
public:
    explicit StringSource(std::string text) : text_(std::move(text)) {}
    std::error_code Read(std::span<std::byte> buffer, std::size_t& got) override;

private:
    std::string text_;
    std::size_t at_ = 0;
};

// Standard output into a string, or refusing every write with `failure`.
class StringSink final : public ByteSink {
public:
    StringSink() = default;
    explicit StringSink(std::error_code failure) : failure_(failure) {}
    std::error_code Write(std::span<const std::byte> data) override;
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::error_code failure_;
};

struct CliOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The words of `commandLine` (UTF-8), split at single spaces (no quoting), as
// the system would hand them over.
std::vector<NativeString> Words(std::string_view commandLine);

struct CliRunOptions {
    std::string input;
    // Standard error is a terminal `columns` wide (0: width unknown).
    bool terminal = false;
    std::size_t columns = 0;
    // Standard input is a terminal too: questions are asked, and `input` answers them.
    bool inputTerminal = false;
    // Standard output is a terminal.
    bool outputTerminal = false;
};

inline CliRunOptions WithInput(std::string input) {
    CliRunOptions options;
    options.input = std::move(input);
    return options;
}

inline CliRunOptions OnTerminal(std::size_t columns = 0, std::string input = {}) {
    CliRunOptions options;
    options.input = std::move(input);
    options.terminal = true;
    options.columns = columns;
    return options;
}

// Standard input and standard error on a terminal, where the user types `answers`.
inline CliRunOptions Answering(std::string answers) {
    CliRunOptions options = OnTerminal(80, std::move(answers));
    options.inputTerminal = true;
    return options;
}

// `commandLine` without the program name, run in `folder`.
CliOutcome RunCliIn(const std::filesystem::path& folder, std::string_view commandLine,
                    const CliRunOptions& options = {});
// The same with the words given one by one, spaces and all.
CliOutcome RunCliIn(const std::filesystem::path& folder, const std::vector<NativeString>& words,
                    const CliRunOptions& options = {});

// The folder's names, recursively, relative to it and joined by spaces: "a b sub sub/c".
std::string Tree(const std::filesystem::path& folder);

// A UTF-8 name as a path, on any system.
inline std::filesystem::path U8(std::string_view name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace testing_support
