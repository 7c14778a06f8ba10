#pragma once
// The worker over a fresh queue and sandbox folder, and waiting for it.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "batch/worker.h"
#include "controls/shared_controls.h"
#include "support/sandbox.h"
#include "support/wait_until.h"

namespace worker_testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline constexpr WorkerSettings kQuickRetry{std::chrono::milliseconds(20)};

using testing_support::WaitUntil;

// A clock that stands still while files are worked on and jumps to the end of
// each retry wait, noting how long the queue was then. From `slowFrom` on it
// lets real time pass too (a few ms a wait), so a test can change the files
// while the worker keeps retrying; or, with `Hold`, it stops there until the
// worker is asked to stop, so what was tried by then is exact.
class CountingClock final : public RetryClock {
public:
    struct Wait {
        Clock::duration at;  // since the run began, on this clock
        Clock::duration until;
        int entriesLeft;
    };
    enum class AtSlowFrom { Crawl, Hold };
    explicit CountingClock(Clock::duration slowFrom = std::chrono::hours(1), AtSlowFrom mode = AtSlowFrom::Crawl)
        : slowFrom_(slowFrom), mode_(mode) {}

    Clock::time_point Now() override {
        std::lock_guard lock(mutex_);
        return start_ + elapsed_;
    }
    bool WaitUntil(const std::stop_token& stop, Clock::time_point until) override {
        bool slow = false;
        {
            std::lock_guard lock(mutex_);
            waits_.push_back({elapsed_, until - start_, g_listFiles.GetCount()});
            slow = elapsed_ >= slowFrom_;
        }
        if (slow && mode_ == AtSlowFrom::Hold) {
            std::unique_lock lock(mutex_);
            held_.wait(lock, stop, [] { return false; });
            return false;
        }
        if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (stop.stop_requested()) return false;
        std::lock_guard lock(mutex_);
        elapsed_ = std::max(elapsed_, until - start_);
        return true;
    }
    std::vector<Wait> Waits() const {
        std::lock_guard lock(mutex_);
        return waits_;
    }
    Clock::duration Elapsed() const {
        std::lock_guard lock(mutex_);
        return elapsed_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable_any held_;
    const Clock::time_point start_ = Clock::time_point{} + std::chrono::hours(24);
    Clock::duration elapsed_{};
    Clock::duration slowFrom_;
    AtSlowFrom mode_;
    std::vector<Wait> waits_;
};

// The queue's entry for `path`, if it is still there.
inline std::optional<CListBox::Entry> EntryOf(const fs::path& path) {
    for (const auto& e : g_listFiles.Queue().Entries()) {
        if (e.text == path.native()) return e;
    }
    return std::nullopt;
}

class Worker : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(JoinWorker(std::chrono::seconds(10)));
        g_listFiles.ResetContent();
        g_bRunning = 0;
    }
    void TearDown() override {
        StopWorker();
        EXPECT_TRUE(JoinWorker(std::chrono::seconds(10)));
        g_listFiles.ResetContent();
    }
    void Queue(const fs::path& path) { g_listFiles.AddString(path.native()); }

    testing_support::Sandbox box_;
};

}  // namespace worker_testing
