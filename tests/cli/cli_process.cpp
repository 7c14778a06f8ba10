#include "cli_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The child between fork and exec: only calls that are safe there.
[[noreturn]] void BecomeCli(const CliProcessSetup& setup, char* const* argv, const char* outPath, const char* errPath) {
    // Whatever the test runner ignores or blocks, the program starts as from a shell.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGPIPE}) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (setup.fileSizeLimit) {
        const rlimit limit{static_cast<rlim_t>(*setup.fileSizeLimit), static_cast<rlim_t>(*setup.fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    const int in = ::open(setup.input.c_str(), O_RDONLY);
    const int out = ::open(outPath, O_WRONLY | O_CREAT | (setup.appendOutput ? O_APPEND : O_TRUNC), 0600);
    const int err = ::open(errPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::chdir(setup.folder.c_str()) != 0) {
        ::_exit(127);
    }
    ::execv(argv[0], argv);
    ::_exit(127);
}

}  // namespace

CliProcess::CliProcess(const CliProcessSetup& setup) {
    char folderTemplate[] = "/tmp/z8x-cli-process-XXXXXX";
    if (::mkdtemp(folderTemplate) == nullptr) return;
    captures_ = folderTemplate;
    outPath_ = setup.output.empty() ? captures_ / "out" : setup.output;
    const std::string errPath = (captures_ / "err").string();

    std::vector<std::string> words{Z8X_CLI_BINARY};
    words.insert(words.end(), setup.args.begin(), setup.args.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string outPath = outPath_.string();
    pid_ = ::fork();
    if (pid_ == 0) BecomeCli(setup, argv.data(), outPath.c_str(), errPath.c_str());
}

CliProcess::~CliProcess() {
    if (pid_ > 0 && !waited_) {
        ::kill(pid_, SIGKILL);
        Wait();
    }
    std::error_code ignored;
    if (!captures_.empty()) fs::remove_all(captures_, ignored);
}

bool CliProcess::WaitUntilWriting(const fs::path& folder, const fs::path& except, std::uint64_t written) const {
    const fs::path fds = "/proc/" + std::to_string(pid_) + "/fd";
    const std::string prefix = folder.string() + "/";
    for (;;) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fds, ec)) {
            std::error_code linkError;
            const std::string target = fs::read_symlink(entry.path(), linkError).string();
            if (linkError || !target.starts_with(prefix) || target == except.string()) continue;
            std::ifstream info("/proc/" + std::to_string(pid_) + "/fdinfo/" + entry.path().filename().string());
            std::string key;
            long long position = 0;
            if (info >> key >> position && key == "pos:" && position > 0 &&
                static_cast<std::uint64_t>(position) >= written) {
                return true;
            }
        }
        if (ec) return false;
        siginfo_t ended{};
        if (::waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
}

CliProcessOutcome CliProcess::Wait() {
    CliProcessOutcome outcome;
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) {
        outcome.exited = WIFEXITED(status);
        outcome.status = outcome.exited ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? WTERMSIG(status) : -1);
    }
    waited_ = true;
    if (outPath_.parent_path() == captures_) outcome.out = Slurp(outPath_);
    outcome.err = Slurp(captures_ / "err");
    return outcome;
}

CliProcessOutcome RunCliProcess(const CliProcessSetup& setup) { return CliProcess(setup).Wait(); }

}  // namespace testing_support
