// One start of a window program without a toolkit: a running instance that
// takes the files, one that does not answer, none at all; then the window,
// and the program's end bounded by the worker.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/hand_over.h"
#include "app/start_up.h"
#include "codec/scramble.h"
#include "controls/shared_controls.h"
#include "support/held_worker.h"
#include "support/sandbox.h"
#include "support/shared_state.h"
#include "support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What one start asked of its toolkit pieces.
struct FakeToolkit {
    HandOverResult runningInstance = HandOverResult::NobodyThere;
    std::function<void()> whileWindowRuns;

    struct Given {
        std::vector<Text> files;
        bool startAtOnce = false;
        friend bool operator==(const Given&, const Given&) = default;
    };
    std::vector<Given> handedOver;
    std::vector<Given> windows;
    std::string standardError;
    std::vector<int> processEnds;

    StartPieces Pieces() {
        StartPieces pieces;
        pieces.handOver = [this](const std::vector<Text>& files, bool start) {
            handedOver.push_back({files, start});
            return runningInstance;
        };
        pieces.runWindow = [this](const std::vector<Text>& files, bool start) {
            windows.push_back({files, start});
            if (whileWindowRuns) whileWindowRuns();
        };
        pieces.sayOnStandardError = [this](const std::string& utf8) { standardError += utf8; };
        pieces.endProcessNow = [this](int status) { processEnds.push_back(status); };
        return pieces;
    }
};

void PrintTo(const FakeToolkit::Given& g, std::ostream* os) {
    *os << g.files.size() << " files, start " << g.startAtOnce;
}

Text T(const char* utf8) { return TextFromUtf8(utf8); }

class StartUp : public testing_support::WorkerStateTest {
protected:
    // A file of 20 whole blocks and one empty last block; sparse, so cheap to make.
    fs::path LargeFile(const char* name) {
        const fs::path path = box_ / name;
        testing_support::WriteFile(path, testing_support::PatternBytes(1 << 16, 5));
        fs::resize_file(path, 20ull * SCRAMBLE_BLOCK_SIZE);
        return path;
    }
    // The worker under way on `large`, as Start in the window would have it.
    static bool StartedOn(const fs::path& large) {
        g_listFiles.AddString(large.native());
        StartWorker(g_listFiles.Queue());
        return testing_support::WaitUntil([] { return g_progressFile.GetState().upper == 21; });
    }

    testing_support::Sandbox box_;
};

TEST_F(StartUp, TheFilesGoToTheRunningWindowOrThisStartOpensTheOnlyOne) {
    const std::vector<Text> files = {T("/q/보고서.docx"), T("/q/b c.txt")};
    const struct {
        const char* name;
        HandOverResult instance;
        int status;
        bool windowOpens;
        bool saysSo;
    } kCases[] = {
        {"a running window takes them", HandOverResult::Taken, 0, false, false},
        {"a running window does not answer in time", HandOverResult::NoAnswer, 1, false, true},
        {"no window runs", HandOverResult::NobodyThere, 0, true, false},
    };
    for (const auto& c : kCases) {
        for (const bool start : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (start ? ", --start" : ""));
            FakeToolkit toolkit;
            toolkit.runningInstance = c.instance;
            EXPECT_EQ(RunStartUp(files, start, toolkit.Pieces()), c.status);
            EXPECT_EQ(toolkit.handedOver, (std::vector<FakeToolkit::Given>{{files, start}}));
            const std::vector<FakeToolkit::Given> opened = {{files, start}};
            EXPECT_EQ(toolkit.windows, c.windowOpens ? opened : std::vector<FakeToolkit::Given>());
            EXPECT_EQ(toolkit.standardError, c.saysSo ? HandOverFailureMessage(files) : std::string());
            EXPECT_TRUE(toolkit.processEnds.empty());
        }
    }
}

// Closing the window asked the worker to stop; it leaves its file within the
// bound, or the process ends at once with status 1.
TEST_F(StartUp, TheProcessEndsAtOnceOnlyWhenTheWorkerOutlivesTheBound) {
    const fs::path large = LargeFile("large.bin");
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go as the window closes" : "still held at the bound");
        testing_support::WorkerHeldOnItsFile worker;
        FakeToolkit toolkit;
        toolkit.whileWindowRuns = [&] {
            ASSERT_TRUE(StartedOn(large));
            ASSERT_TRUE(worker.WaitUntilHeld());
            StopWorker();  // as Close does
            if (letGo) worker.Release();
        };
        const int status = RunStartUp({}, false, toolkit.Pieces(), letGo ? kWorkerJoinBound : 0ms);
        EXPECT_EQ(status, letGo ? 0 : 1);
        EXPECT_EQ(toolkit.processEnds, letGo ? std::vector<int>{} : std::vector<int>{1});
        worker.Release();
        ASSERT_TRUE(JoinWorker(10s));
        // Stopped on its file, which keeps its entry and leaves nothing behind.
        EXPECT_EQ(g_listFiles.Snapshot(), std::vector<Text>{large.native()});
        EXPECT_EQ(testing_support::ListFolder(box_.root()), std::vector<std::string>{"large.bin"});
        g_listFiles.ResetContent();
    }
}

TEST_F(StartUp, TheProgramEndsWithStatusZeroOnlyWhenTheWorkerHasEnded) {
    EXPECT_TRUE(EndProgram(0ms).workerEnded);
    EXPECT_EQ(EndProgram(0ms).exitStatus, 0);

    testing_support::WorkerHeldOnItsFile worker;
    ASSERT_TRUE(StartedOn(LargeFile("large.bin")));
    ASSERT_TRUE(worker.WaitUntilHeld());
    const ProgramEnd early = EndProgram(0ms);  // asked to stop, but still on its file
    EXPECT_FALSE(early.workerEnded);
    EXPECT_EQ(early.exitStatus, 1);
    worker.Release();
    const ProgramEnd late = EndProgram(kWorkerJoinBound);
    EXPECT_TRUE(late.workerEnded);
    EXPECT_EQ(late.exitStatus, 0);
    EXPECT_EQ(testing_support::ListFolder(box_.root()), std::vector<std::string>{"large.bin"});
}

}  // namespace
