#pragma once
// The built z8x33-cli run as a process of its own, for what only a whole
// process shows: signals, limits, and the system's own standard streams.

#include <sys/types.h>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct CliProcessSetup {
    std::filesystem::path folder;   // the current folder
    std::vector<std::string> args;  // after the program name
    std::filesystem::path input = "/dev/null";
    std::filesystem::path output;  // empty: a file of the test's own, read into `out` afterwards
    std::optional<std::uint64_t> fileSizeLimit;
    // Standard output goes to the end of `output`, as ">>" does, rather than replacing it.
    bool appendOutput = false;
};

inline CliProcessSetup Command(std::filesystem::path folder, std::vector<std::string> args) {
    CliProcessSetup setup;
    setup.folder = std::move(folder);
    setup.args = std::move(args);
    return setup;
}

struct CliProcessOutcome {
    bool exited = false;
    int status = -1;  // the exit status, or the signal that ended it
    std::string out;
    std::string err;
};

// A started process, waited for (and killed if still running) on destruction.
class CliProcess {
public:
    explicit CliProcess(const CliProcessSetup& setup);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Waits until the process holds open a file under `folder` other than `except`
    // that has had `written` bytes written to it; false if the process ended first.
    bool WaitUntilWriting(const std::filesystem::path& folder, const std::filesystem::path& except,
                          std::uint64_t written = 1) const;
    CliProcessOutcome Wait();

private:
    std::filesystem::path captures_;
    std::filesystem::path outPath_;
    pid_t pid_ = -1;
    bool waited_ = false;
};

CliProcessOutcome RunCliProcess(const CliProcessSetup& setup);

}  // namespace testing_support
