#pragma once
// The worker over a fresh queue and sandbox folder, and waiting for it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "batch/worker.h"
#include "controls/shared_controls.h"
#include "support/sandbox.h"

namespace worker_testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline constexpr WorkerSettings kQuickRetry{std::chrono::milliseconds(20)};

template <typename Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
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
