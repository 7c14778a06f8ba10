// An attempt that throws (here: a view of the status line that fails) does
// not end the program: its entry waits with a reason and the run goes on.

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <optional>
#include <stdexcept>

#include "batch/scramble_file.h"
#include "batch/wait_reason.h"
#include "batch/worker.h"
#include "codec/names.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "worker_fixture.h"

namespace {

using namespace testing_support;
using namespace worker_testing;

class WorkerFailures : public Worker {
protected:
    void TearDown() override {
        g_staticStatus.Unbind();
        Worker::TearDown();
    }
};

TEST_F(WorkerFailures, AnAttemptThatThrowsLeavesItsEntryWithAReasonAndTheRunGoesOn) {
    struct Case {
        const char* name;
        bool outOfMemory;
        WaitReason reason;
    };
    constexpr Case kCases[] = {{"an unforeseen error", false, WaitReason::Unexpected},
                               {"no memory", true, WaitReason::NoMemory}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(JoinWorker(10s));
        g_listFiles.ResetContent();
        const fs::path bad = box_ / (std::string(c.name) + " a.txt");
        const fs::path good = box_ / (std::string(c.name) + " b.txt");
        WriteFile(bad, PatternBytes(100));
        WriteFile(good, PatternBytes(100));
        Queue(bad);
        Queue(good);
        std::atomic<int> thrown{0};
        const Text badStatus = StatusText(bad);
        g_staticStatus.Bind([&] {
            if (g_staticStatus.GetWindowText() != badStatus || thrown.exchange(1) != 0) return;
            if (c.outOfMemory) throw std::bad_alloc();
            throw std::runtime_error("a view failed");
        });
        // Long enough a wait to look at the entry before it is tried again.
        StartWorker(g_listFiles.Queue(), WorkerSettings{std::chrono::milliseconds(500)});
        ASSERT_TRUE(WaitUntil([&] {
            const auto entry = EntryOf(bad);
            return entry && entry->failures > 0;
        }));
        const auto waiting = EntryOf(bad);
        ASSERT_TRUE(waiting);
        EXPECT_EQ(waiting->failures, 1);
        EXPECT_EQ(waiting->reason, WaitReasonText(c.reason));
        // Its hold was released: the worker may be on the next file, not on it.
        EXPECT_NE(g_listFiles.InHand(), std::optional<CListBox::EntryId>(waiting->id));
        // The next file, then the one that failed tried again: both done.
        ASSERT_TRUE(JoinWorker(10s));
        g_staticStatus.Unbind();
        EXPECT_EQ(g_listFiles.GetCount(), 0);
        EXPECT_TRUE(fs::exists(ScrambledName(bad)));
        EXPECT_TRUE(fs::exists(ScrambledName(good)));
        EXPECT_EQ(g_bRunning.load(), 0);
    }
}

}  // namespace
