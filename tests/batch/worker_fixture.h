#pragma once
// The worker over a fresh queue and sandbox folder, and waiting for it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "batch/worker.h"
#include "controls/shared_controls.h"
#include "support/sandbox.h"
#include "support/wait_until.h"

namespace worker_testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline constexpr WorkerSettings kQuickRetry{std::chrono::milliseconds(20)};

using testing_support::WaitUntil;

// The queue's entry for `path`, if it is still there.
inline std::optional<CListBox::Entry> EntryOf(const fs::path& path) {
    for (const auto& e : g_listFiles.Entries()) {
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
