#include "batch/worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "batch/scramble_file.h"
#include "codec/names.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "worker_fixture.h"

namespace {

using namespace testing_support;
using namespace worker_testing;

TEST_F(Worker, StartWithAnEmptyListChangesNothing) {
    g_nElapsedSeconds = 7;
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(JoinWorker(5s));
    EXPECT_EQ(g_bRunning.load(), 0);
    EXPECT_EQ(g_nElapsedSeconds.load(), 7);
}

// A failing entry waits out its own second; the good ones below it do not
// wait for it. Once they are done it is retried once a second until it works.
TEST_F(Worker, ABadFileWaitsItsOwnSecondWhileLaterGoodOnesGoOnAndIsRetriedUntilDone) {
    for (const char* name : {"a.txt", "c.txt", "d.txt"}) WriteFile(box_ / name, PatternBytes(100));
    const fs::path bad = box_ / "b.txt";  // missing for now
    for (const char* name : {"d.txt", "b.txt", "a.txt", "c.txt"}) Queue(box_ / name);
    g_nElapsedSeconds = 42;

    CountingClock clock(3s);
    TextRecorder status(g_staticStatus);
    StartWorker(g_listFiles.Queue(), WorkerSettings{kRetryPause, &clock});
    ASSERT_TRUE(WaitUntil([&] { return clock.Elapsed() >= 4s; }));
    EXPECT_EQ(g_bRunning.load(), 1);
    EXPECT_EQ(g_nElapsedSeconds.load(), 0);
    EXPECT_TRUE(g_hWorkerThread.IsActive());
    EXPECT_EQ(g_listFiles.Snapshot(), std::vector<Text>{bad.native()});

    WriteFile(bad, PatternBytes(100));
    ASSERT_TRUE(JoinWorker(10s));
    EXPECT_EQ(g_bRunning.load(), 0);
    EXPECT_EQ(g_listFiles.GetCount(), 0);
    for (const char* name : {"a.txt.z8x", "b.txt.z8x", "c.txt.z8x", "d.txt.z8x"}) EXPECT_TRUE(fs::exists(box_ / name));

    const auto seen = status.States();
    const std::vector<Text> expectedStart = {StatusText(box_ / "a.txt"), StatusText(bad), StatusText(box_ / "c.txt"),
                                             StatusText(box_ / "d.txt"), StatusText(bad)};
    ASSERT_GT(seen.size(), expectedStart.size());
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), seen.begin()));
    EXPECT_TRUE(std::all_of(seen.begin() + 4, seen.end(), [&](const Text& t) { return t == StatusText(bad); }));
    for (const auto& wait : clock.Waits()) {
        EXPECT_EQ(wait.entriesLeft, 1);
        EXPECT_EQ(wait.until - wait.at, kRetryPause);
    }
}

// Broken entries sorted first used to cost a second before every good file.
TEST_F(Worker, TwoBrokenEntriesFirstCostNoPauseWhileThirtyGoodFilesAreDone) {
    const fs::path broken[] = {box_ / "0-gone.txt", box_ / "0-missing.txt"};
    for (const auto& path : broken) Queue(path);
    for (int i = 0; i < 30; ++i) {
        const fs::path good = box_ / ("good-" + std::to_string(100 + i) + ".txt");
        WriteFile(good, PatternBytes(64, static_cast<std::uint8_t>(i)));
        Queue(good);
    }

    CountingClock clock(5s, CountingClock::AtSlowFrom::Hold);
    StartWorker(g_listFiles.Queue(), WorkerSettings{kRetryPause, &clock});
    // The worker waits for the sixth time only once both were tried after the fifth.
    ASSERT_TRUE(WaitUntil([&] { return clock.Waits().size() >= 6; }));
    StopWorker();
    ASSERT_TRUE(JoinWorker(10s));

    EXPECT_EQ(g_listFiles.Snapshot(), (std::vector<Text>{broken[0].native(), broken[1].native()}));
    EXPECT_EQ(ListFolder(box_.root()).size(), 60u);
    const auto waits = clock.Waits();
    ASSERT_FALSE(waits.empty());
    for (std::size_t k = 0; k < waits.size(); ++k) {
        SCOPED_TRACE(k);
        // No wait while a good file was left, then one a second for the two.
        EXPECT_EQ(waits[k].entriesLeft, 2);
        EXPECT_EQ(waits[k].at, k * std::chrono::duration_cast<RetryClock::Clock::duration>(kRetryPause));
        EXPECT_EQ(waits[k].until - waits[k].at, kRetryPause);
    }
    // Tried once at the start and once after each wait that ran out.
    const auto retries = static_cast<int>(clock.Elapsed() / kRetryPause);
    for (const auto& path : broken) {
        SCOPED_TRACE(path.string());
        const auto entry = EntryOf(path);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->failures, 1 + retries);
    }
}

TEST_F(Worker, TheSamePathQueuedTwiceIsDoneTwiceAndBothEntriesGo) {
    const fs::path file = box_ / u8"두번.txt";
    WriteFile(file, PatternBytes(100));
    Queue(file);
    Queue(file);
    TextRecorder status(g_staticStatus);
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(JoinWorker(10s));
    EXPECT_EQ(g_listFiles.GetCount(), 0);
    EXPECT_EQ(status.States(), (std::vector<Text>{StatusText(file), StatusText(file)}));
    EXPECT_EQ(ListFolder(box_.root()).size(), 2u);
}

TEST_F(Worker, RemovesTheEntryItFinishedEvenWhenADropLandsAboveIt) {
    const fs::path inHand = box_ / "m.txt";
    const fs::path dropped = box_ / "a.txt";
    WriteFile(inHand, PatternBytes(100));
    WriteFile(dropped, PatternBytes(100, 2));
    Queue(inHand);
    std::atomic<bool> droppedOnce{false};
    // A drop while m.txt is in hand: a.txt sorts above it and takes its index.
    g_staticStatus.Bind([&] {
        if (!droppedOnce.exchange(true)) Queue(dropped);
    });
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(JoinWorker(10s));
    g_staticStatus.Unbind();
    EXPECT_EQ(g_listFiles.GetCount(), 0);
    EXPECT_TRUE(fs::exists(box_ / "m.txt.z8x"));
    EXPECT_TRUE(fs::exists(box_ / "a.txt.z8x"));
}

TEST_F(Worker, PicksUpFilesDroppedDuringARun) {
    const fs::path bad = box_ / "missing.txt";
    Queue(bad);
    TextRecorder status(g_staticStatus);
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(WaitUntil([&] { return !status.States().empty(); }));
    WriteFile(box_ / "late.txt", PatternBytes(10));
    Queue(box_ / "late.txt");
    // The twin appears just before the entry goes: wait for both.
    ASSERT_TRUE(WaitUntil([&] { return g_listFiles.GetCount() == 1 && fs::exists(box_ / "late.txt.z8x"); }));
    EXPECT_EQ(g_listFiles.Snapshot(), std::vector<Text>{bad.native()});
}

TEST_F(Worker, ASecondStartWhileRunningDoesNothing) {
    Queue(box_ / "missing.txt");
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(WaitUntil([] { return g_bRunning.load() == 1; }));
    EXPECT_FALSE(g_hWorkerThread.Start(g_listFiles.Queue(), kQuickRetry));
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    StopWorker();
    ASSERT_TRUE(JoinWorker(5s));
    EXPECT_FALSE(g_hWorkerThread.IsActive());
}

TEST_F(Worker, StopInTheRetryPauseEndsAtOnce) {
    Queue(box_ / "missing.txt");
    TextRecorder status(g_staticStatus);
    StartWorker(g_listFiles.Queue(), WorkerSettings{std::chrono::hours(1)});
    ASSERT_TRUE(WaitUntil([&] { return !status.States().empty(); }));
    StopWorker();
    EXPECT_TRUE(JoinWorker(5s));
    EXPECT_EQ(g_bRunning.load(), 0);
    EXPECT_EQ(g_listFiles.GetCount(), 1);
}

TEST_F(Worker, StopDuringALargeFileKeepsItsEntryAndLeavesNothingBehind) {
    const fs::path big = box_ / "big.bin";
    WriteFile(big, std::vector<std::uint8_t>(2 * SCRAMBLE_BLOCK_SIZE + 10));
    Queue(big);
    // Stop once the first block is written, from the worker's own thread.
    g_progressFile.Bind([] {
        if (g_progressFile.GetState().pos == 1) StopWorker();
    });
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    const bool ended = JoinWorker(30s);
    g_progressFile.Unbind();
    ASSERT_TRUE(ended);
    EXPECT_EQ(g_listFiles.Snapshot(), std::vector<Text>{big.native()});
    EXPECT_EQ(ListFolder(box_.root()), std::vector<std::string>{"big.bin"});
    EXPECT_EQ(g_bRunning.load(), 0);
}

}  // namespace
