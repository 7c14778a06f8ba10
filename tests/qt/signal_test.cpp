// The Linux program asked to end from outside (shutdown, logout, a terminal)
// in the middle of a large file: it ends as Close ends it, within the worker's
// bound, leaving nothing and the source untouched.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "batch/worker.h"
#include "codec/scramble.h"
#include "support/sandbox.h"
#include "support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testing_support;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::chrono::milliseconds kSlack{60'000};
#else
constexpr std::chrono::milliseconds kSlack{2'000};
#endif

using testing_support::WaitUntil;

pid_t StartProgram(const fs::path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(Z8X_RUN_TOOL, Z8X_RUN_TOOL, file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// True once the process has `file` open: its pass is under way.
bool HasOpen(pid_t pid, const fs::path& file) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        if (fs::read_symlink(fd.path(), ec) == file) return true;
    }
    return false;
}

// True once the process catches `signal` (its window is watching for it).
bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (signal - 1)) & 1;
    }
    return false;
}

// The child's exit status once it ends within `limit`; -1 if it did not.
int WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
    int status = 0;
    const bool ended = WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(EndFromOutside, EachSignalClosesTheWindowAsCloseDoesAndLeavesNothing) {
    const std::pair<int, const char*> signals[] = {
        {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}, {SIGQUIT, "SIGQUIT"}};
    for (const auto& [signal, name] : signals) {
        SCOPED_TRACE(name);
        Sandbox box;
        const fs::path big = box / "large.bin";
        // Sparse but for a few bytes a block, which the pass pauses after block by block.
        constexpr std::uint64_t kSize = 1000ull * SCRAMBLE_BLOCK_SIZE;
        const Bytes head = PatternBytes(1 << 20, 3);
        WriteStampedSparseFile(big, kSize, SCRAMBLE_BLOCK_SIZE, head);
        const auto stamp = fs::last_write_time(big);

        const pid_t child = StartProgram(big);
        ASSERT_GT(child, 0);
        const bool underWay = WaitUntil([&] { return HasOpen(child, big) && Catches(child, signal); }, 30s);
        if (!underWay) ::kill(child, SIGKILL);
        ASSERT_TRUE(underWay);

        const auto sent = std::chrono::steady_clock::now();
        ASSERT_EQ(::kill(child, signal), 0);
        EXPECT_EQ(WaitForExit(child, kWorkerJoinBound + kSlack), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - sent, kWorkerJoinBound + kSlack);

        EXPECT_EQ(ListFolder(box.root()), std::vector<std::string>{"large.bin"});
        EXPECT_EQ(fs::file_size(big), kSize);
        EXPECT_EQ(fs::last_write_time(big), stamp);
        Bytes start(head.size());
        std::ifstream in(big, std::ios::binary);
        in.read(reinterpret_cast<char*>(start.data()), static_cast<std::streamsize>(start.size()));
        EXPECT_TRUE(start == head);
    }
}

}  // namespace
