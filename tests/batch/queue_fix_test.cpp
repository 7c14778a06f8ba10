// The worker and a queue the user fixes: why each file waits, entries removed
// or the list cleared during a run, and the run's progress over the queue.

#include <gtest/gtest.h>

#include <algorithm>

#include "batch/wait_reason.h"
#include "codec/scramble.h"
#include "platform/file.h"
#include "support/os_helpers.h"
#include "support/recorders.h"
#include "worker_fixture.h"

namespace {

using namespace testing_support;
using namespace worker_testing;

// A large file that costs little disk; every block holds a few bytes, so the
// window's pass pauses after each: a thousand blocks take ten seconds.
constexpr std::uint64_t kLargeBlocks = 1000;
constexpr std::uint64_t kLargeSize = kLargeBlocks * SCRAMBLE_BLOCK_SIZE;
void MakeLargeFile(const fs::path& path, std::uint64_t size) {
    WriteStampedSparseFile(path, size, SCRAMBLE_BLOCK_SIZE, PatternBytes(1 << 16, 9));
}

TEST_F(Worker, EachWaitingEntryCarriesItsReasonAndFailedAttemptsUntilItsFileIsDone) {
    struct Case {
        const char* name;  // what is queued
        const char* reason;
    };
    std::vector<Case> cases = {
        {"missing.txt", "파일을 찾을 수 없습니다"},
        {"folder", "폴더는 처리할 수 없습니다"},
        {"locked.txt", "다른 프로그램이 사용 중입니다"},
        {"shadowed.txt", "같은 이름의 폴더가 있습니다"},
    };
    fs::create_directory(box_ / "folder");
    WriteFile(box_ / "locked.txt", PatternBytes(10));
    WriteFile(box_ / "shadowed.txt", PatternBytes(10));
    fs::create_directory(box_ / "shadowed.txt.z8x");
#ifndef _WIN32
    ASSERT_TRUE(MakeFifo(box_ / "pipe"));
    cases.push_back({"pipe", "일반 파일이 아닙니다"});
#endif
    // Held as another program would hold it.
    z8x::platform::File holder;
    ASSERT_FALSE(z8x::platform::OpenSourceExclusive(box_ / "locked.txt", holder));
    for (const Case& c : cases) Queue(box_ / c.name);

    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(WaitUntil([] {
        const auto entries = g_listFiles.Queue().Entries();
        return std::all_of(entries.begin(), entries.end(), [](const auto& e) { return e.failures >= 2; });
    }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = EntryOf(box_ / c.name);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->reason, TextFromUtf8(c.reason));
        EXPECT_GE(entry->failures, 2);
    }
    EXPECT_EQ(g_runProgress.Get().stalled, true);

    holder.Close();
    ASSERT_TRUE(WaitUntil([&] { return !EntryOf(box_ / "locked.txt"); }));
    EXPECT_TRUE(fs::exists(box_ / "locked.txt.z8x"));
    EXPECT_EQ(g_listFiles.GetCount(), static_cast<int>(cases.size()) - 1);
}

// What the window used to word wrongly: each now names its cause.
TEST_F(Worker, NamesThatCannotBeWrittenWaitWithTheirRealCause) {
    struct Case {
        std::string name;
        const char* reason;
    };
    const Case cases[] = {
        {std::string(255, 'n'), "이름이 너무 깁니다"},
        {"z8x", "z8x를 떼면 남는 이름이 없습니다"},
        {".z8x", "z8x를 떼면 남는 이름이 없습니다"},
        {"..z8x", "z8x를 떼면 남는 이름이 없습니다"},
    };
    for (const Case& c : cases) {
        WriteFile(box_ / c.name, PatternBytes(10));
        Queue(box_ / c.name);
    }
    const auto before = ListFolder(box_.root());
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(WaitUntil([] {
        const auto entries = g_listFiles.Queue().Entries();
        return std::all_of(entries.begin(), entries.end(), [](const auto& e) { return e.failures >= 1; });
    }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = EntryOf(box_ / c.name);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->reason, TextFromUtf8(c.reason));
    }
    EXPECT_EQ(ListFolder(box_.root()), before);
}

// a.txt and a newer a.txt.z8x dropped together: whichever went first, the
// other would replace what the user meant to keep. Both wait until the user
// takes one out; then the other goes.
TEST_F(Worker, EntriesThatWouldWriteOverEachOtherBothWait) {
    struct Pair {
        const char* plain;
        const char* twin;
    };
    constexpr Pair pairs[] = {{"a.txt", "a.txt.z8x"}, {"b.txt", "b.txt.Z8X"}};
    const Bytes edited = PatternBytes(300, 1);
    const Bytes received = PatternBytes(200, 2);
    for (const auto& [plain, twin] : pairs) {
        WriteFile(box_ / plain, edited);
        WriteFile(box_ / twin, received);
        Queue(box_ / plain);
        Queue(box_ / twin);
    }
    // Not a clash: the same file dropped twice, and a twin whose original is not queued.
    WriteFile(box_ / "c.txt", edited);
    Queue(box_ / "c.txt");
    Queue(box_ / "c.txt");
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(WaitUntil([] {
        const auto entries = g_listFiles.Queue().Entries();
        return entries.size() == 4 &&
               std::all_of(entries.begin(), entries.end(), [](const auto& e) { return e.failures >= 2; });
    }));
    for (const auto& [plain, twin] : pairs) {
        for (const char* name : {plain, twin}) {
            SCOPED_TRACE(name);
            const auto entry = EntryOf(box_ / name);
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->reason, TextFromUtf8("목록의 다른 파일과 이름이 겹칩니다"));
        }
        EXPECT_TRUE(ReadFile(box_ / plain) == edited);
        EXPECT_TRUE(ReadFile(box_ / twin) == received);
    }
    EXPECT_TRUE(fs::exists(box_ / "c.txt.z8x"));

    // The user keeps the edited a.txt: its entry goes, the twin's restore waits no more.
    ASSERT_TRUE(g_listFiles.DeleteEntry(EntryOf(box_ / "a.txt")->id));
    ASSERT_TRUE(WaitUntil([&] { return !EntryOf(box_ / "a.txt.z8x"); }));
    Bytes restored = received;
    TransformAt(Direction::Restore, 0, std::as_writable_bytes(std::span(restored)));
    EXPECT_TRUE(ReadFile(box_ / "a.txt") == restored);
    EXPECT_EQ(g_listFiles.GetCount(), 2);
}

// Until the pass has set the bar over the big file's blocks.
bool BigFileInHand(std::uint16_t blocks) {
    return WaitUntil([&] { return g_progressFile.GetState().upper == blocks; });
}

TEST_F(Worker, RemovingTheEntryInHandStopsItsPassAndTheRunGoesOnWithTheNext) {
    constexpr std::uint64_t kSize = kLargeSize;
    const fs::path big = box_ / "a-big.bin";
    MakeLargeFile(big, kSize);
    WriteFile(box_ / "b.txt", PatternBytes(100));
    Queue(big);
    Queue(box_ / "b.txt");
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(BigFileInHand(kLargeBlocks + 1));

    // As the window removes it: by identity.
    ASSERT_TRUE(g_listFiles.DeleteEntry(EntryOf(big)->id));
    ASSERT_TRUE(JoinWorker(kWorkerJoinBound * 6));
    EXPECT_EQ(g_listFiles.GetCount(), 0);
    EXPECT_EQ(ListFolder(box_.root()), (std::vector<std::string>{"a-big.bin", "b.txt", "b.txt.z8x"}));
    EXPECT_EQ(fs::file_size(big), kSize);
    EXPECT_FALSE(g_runProgress.Get().active);
}

TEST_F(Worker, ClearingTheListDuringARunEndsTheRunAndLeavesNothing) {
    const fs::path big = box_ / "big.bin";
    MakeLargeFile(big, kLargeSize);
    Queue(big);
    Queue(box_ / "missing.txt");
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(BigFileInHand(kLargeBlocks + 1));
    g_listFiles.ResetContent();
    ASSERT_TRUE(JoinWorker(kWorkerJoinBound * 6));
    EXPECT_EQ(g_bRunning.load(), 0);
    EXPECT_EQ(ListFolder(box_.root()), std::vector<std::string>{"big.bin"});
}

TEST_F(Worker, TheRunsProgressCountsFilesDoneAgainstFilesLeftAndStallsOnFailuresAlone) {
    WriteFile(box_ / "a.txt", PatternBytes(10));
    WriteFile(box_ / "c.txt", PatternBytes(10));
    for (const char* name : {"a.txt", "b-missing.txt", "c.txt"}) Queue(box_ / name);
    RunRecorder run(g_runProgress);
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(WaitUntil([] { return g_runProgress.Get().stalled; }));
    StopWorker();
    ASSERT_TRUE(JoinWorker(10s));
    using S = CRunProgress::State;
    EXPECT_EQ(run.States(), (std::vector<S>{{true, 0, 3, false}, {true, 1, 2, false}, {true, 2, 1, true}, S{}}));
}

}  // namespace
