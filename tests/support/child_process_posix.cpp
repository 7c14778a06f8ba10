#include "support/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <csignal>

extern char** environ;

namespace testing_support {

std::filesystem::path TestToolPath(const std::string& name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tools" / name;
}

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::filesystem::path>& arguments) {
    std::vector<std::string> words{program.string()};
    for (const auto& a : arguments) words.push_back(a.string());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, words[0].c_str(), nullptr, nullptr, argv.data(), environ) == 0) pid_ = pid;
}

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::Started() const { return pid_ > 0; }

bool ChildProcess::Running() {
    if (!Started() || ended_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return !ended_;
}

void ChildProcess::Kill() {
    if (Running()) ::kill(pid_, SIGKILL);
    Wait();
}

int ChildProcess::Wait() {
    if (Started() && !ended_) {
        int status = 0;
        if (::waitpid(pid_, &status, 0) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ended_ = true;
    }
    return status_;
}

}  // namespace testing_support
