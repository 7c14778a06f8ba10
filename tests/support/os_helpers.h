#pragma once
// The few things tests need from the OS that the product's platform layer does
// not offer.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

// Holds a file as a running pass holds its pending file (locked on Linux,
// shared with no one on Windows) until it goes out of scope.
class PassHold {
public:
    explicit PassHold(const std::filesystem::path& path);
    ~PassHold();
    PassHold(const PassHold&) = delete;
    PassHold& operator=(const PassHold&) = delete;
    bool held() const { return held_; }

private:
    std::intptr_t handle_ = -1;
    bool held_ = false;
};

#ifndef _WIN32
bool RunningAsRoot();
bool MakeFifo(const std::filesystem::path& path);
// True once a writer has come to the FIFO that the descriptor `reader` waits on
// (and perhaps gone).
bool WriterCame(int reader);
// Root ignores permission bits, so permission cases rerun the current test as
// an unprivileged user (uid 65534). Returns the child's exit status.
int RerunCurrentTestUnprivileged();
// Runs `body` in a forked child whose files may not grow past `limit` bytes;
// writes beyond it fail (EFBIG). Returns what `body` returned, or -1.
int RunWithFileSizeLimit(std::uint64_t limit, const std::function<int()>& body);
// The same with at most `limit` files open at once.
int RunWithOpenFileLimit(std::uint64_t limit, const std::function<int()>& body);
std::uint32_t PermissionBits(const std::filesystem::path& path);
// While it lives, the calling thread runs only on the first processor it may
// use, as a program allowed one processor (taskset) does.
class OnOneProcessor {
public:
    OnOneProcessor();
    ~OnOneProcessor();
    OnOneProcessor(const OnOneProcessor&) = delete;
    OnOneProcessor& operator=(const OnOneProcessor&) = delete;
    bool pinned() const { return pinned_; }

private:
    std::vector<int> before_;
    bool pinned_ = false;
};
// Bytes the file takes on disk: holes take none.
std::uint64_t AllocatedBytes(const std::filesystem::path& path);
#else
// Whether the file carries the hidden attribute.
bool IsHidden(const std::filesystem::path& path);
#endif

}  // namespace testing_support
