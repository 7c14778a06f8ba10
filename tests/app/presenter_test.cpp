// The main window's behaviour without a toolkit: what Start, Close, the timer,
// drops and a later start's hand-over do, and the form queued paths take.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/elapsed_clock.h"
#include "app/full_path.h"
#include "app/main_dialog_presenter.h"
#include "app/notice_texts.h"
#include "batch/scramble_file.h"
#include "codec/scramble.h"
#include "controls/shared_controls.h"
#include "posted_notices.h"
#include "support/sandbox.h"
#include "support/shared_state.h"
#include "support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::ListFolder;
using testing_support::WaitUntil;

// What the presenter asked of the window, with the queue's size at that moment.
class RecordingWindow final : public MainDialogWindow {
public:
    struct Call {
        std::string what;
        int queued;
        friend bool operator==(const Call&, const Call&) = default;
    };
    void CloseWindow() override { calls.push_back({"end", g_listFiles.GetCount()}); }
    bool PostNotice() override { return posted.Post(); }
    void BringToFront() override { calls.push_back({"front", g_listFiles.GetCount()}); }
    bool IsActive() const override { return active; }
    void Notify(const Text& text) override { notices.push_back(text); }
    void Announce(const Text& text) override { announced.push_back(text); }
    std::vector<Call> calls;
    bool active = true;
    std::vector<Text> notices;
    std::vector<Text> announced;
    PostedNotices posted;
};

void PrintTo(const RecordingWindow::Call& c, std::ostream* os) { *os << c.what << '@' << c.queued; }

class Presenter : public testing_support::WorkerStateTest {
protected:
    // A file of 20 whole blocks and one empty last block; sparse, so cheap to make.
    fs::path LargeFile(const char* name) {
        const fs::path path = box_ / name;
        testing_support::WriteFile(path, testing_support::PatternBytes(1 << 16, 5));
        fs::resize_file(path, 20ull * SCRAMBLE_BLOCK_SIZE);
        return path;
    }
    // Started, with the large file's pass under way.
    bool StartedOn(const fs::path& large) {
        presenter_.Queue({large.native()});
        presenter_.Start();
        return WaitUntil([] { return g_progressFile.GetState().upper == 21; });
    }

    testing_support::Sandbox box_;
    RecordingWindow window_;
    MainDialogPresenter presenter_{window_, g_listFiles.Queue(), nullptr};
};

TEST_F(Presenter, QueuedPathsLoseTheirTrailingSeparatorsAndNothingElse) {
#ifdef _WIN32
    constexpr struct {
        const wchar_t* given;
        const wchar_t* queued;
    } kForms[] = {
        {L"C:\\d\\folder\\", L"C:\\d\\folder"},
        {L"C:\\d\\folder/\\", L"C:\\d\\folder"},
        {L"\\\\server\\share\\folder\\", L"\\\\server\\share\\folder"},
        {L"C:\\d\\a.txt", L"C:\\d\\a.txt"},
        {L"C:\\d\\a.txt.", L"C:\\d\\a.txt."},
    };
#else
    constexpr struct {
        const char* given;
        const char* queued;
    } kForms[] = {
        {"/d/folder/", "/d/folder"},
        {"/d/folder//", "/d/folder"},
        {"/d/a.txt", "/d/a.txt"},
        {"/d/back\\slash\\", "/d/back\\slash\\"},
    };
#endif
    for (const auto& form : kForms) {
        SCOPED_TRACE(fs::path(form.given).string());
        g_listFiles.ResetContent();
        EXPECT_EQ(presenter_.Queue({Text(form.given)}), 1);
        EXPECT_EQ(g_listFiles.Snapshot(), std::vector<Text>{Text(form.queued)});
    }
    // A root keeps its separator (queued, it would be walked whole).
#ifdef _WIN32
    EXPECT_EQ(WithoutTrailingSeparators(L"C:\\"), L"C:\\");
#else
    EXPECT_EQ(WithoutTrailingSeparators("/"), "/");
#endif
}

TEST_F(Presenter, EveryDroppedPathIsQueuedInSortedOrderDuplicatesIncluded) {
    const Text b = (box_ / "b.txt").native(), a = (box_ / "a").native(), c = (box_ / "C.txt").native();
    EXPECT_EQ(presenter_.Queue({b, c, a, b, Text()}), 4);  // an empty path is no path
    EXPECT_EQ(g_listFiles.Snapshot(), (std::vector<Text>{a, b, b, c}));
    EXPECT_TRUE(window_.calls.empty());
}

TEST_F(Presenter, AHandOverQueuesTheFilesThenBringsTheWindowForward) {
    presenter_.HandOver({(box_ / "x.txt").native(), (box_ / "y.txt").native()});
    EXPECT_EQ(window_.calls, (std::vector<RecordingWindow::Call>{{"front", 2}}));
}

TEST_F(Presenter, ArgumentsBecomeFullPathsInTheSameForm) {
    const fs::path here = fs::current_path();
    EXPECT_EQ(FullPathOf("a.txt"), (here / "a.txt").native());
    EXPECT_EQ(FullPathOf(fs::path("folder") / ""), (here / "folder").native());
    EXPECT_EQ(FullPathOf(box_ / "b.txt"), (box_ / "b.txt").native());
}

TEST_F(Presenter, CloseAsksTheWorkerToStopWithoutWaitingAndEndsTheDialog) {
    const fs::path large = LargeFile("large.bin");
    ASSERT_TRUE(StartedOn(large));
    presenter_.Close();
    EXPECT_EQ(window_.calls, (std::vector<RecordingWindow::Call>{{"end", 1}}));
    ASSERT_TRUE(JoinWorker(kWorkerJoinBound));
    EXPECT_EQ(g_listFiles.Snapshot(), std::vector<Text>{large.native()});  // stopped, not done
    EXPECT_EQ(ListFolder(box_.root()), std::vector<std::string>{"large.bin"});
}

TEST_F(Presenter, TheSessionsEndIsAnsweredOnlyOnceTheFileInHandIsLeft) {
    const fs::path large = LargeFile("large.bin");
    ASSERT_TRUE(StartedOn(large));
    EXPECT_TRUE(presenter_.LeaveFileInHand());
    EXPECT_FALSE(g_hWorkerThread.IsActive());
    EXPECT_EQ(ListFolder(box_.root()), std::vector<std::string>{"large.bin"});
}

TEST_F(Presenter, TheTimerCountsOnlyWhileARunGoesAndShowsTheSeconds) {
    g_bRunning = 0;
    g_nElapsedSeconds = 5;
    g_staticElapsed.SetWindowText(TextFromUtf8("진행시간 : 5초"));
    presenter_.Tick();
    EXPECT_EQ(g_nElapsedSeconds.load(), 5);
    EXPECT_EQ(g_staticElapsed.GetWindowText(), TextFromUtf8("진행시간 : 5초"));

    g_bRunning = 1;
    g_nElapsedSeconds = 0;
    presenter_.Tick();
    EXPECT_EQ(g_staticElapsed.GetWindowText(), fs::path(u8"진행시간 : 1초").native());
    for (int i = 0; i < 9; ++i) presenter_.Tick();
    EXPECT_EQ(g_staticElapsed.GetWindowText(), fs::path(u8"진행시간 : 10초").native());
    g_bRunning = 0;
}

// The status line would otherwise claim the last file is still in progress,
// and the elapsed label keep a previous run's time after a quick one.
TEST_F(Presenter, TheEndOfARunIsShownWithItsOwnSecondsAndTold) {
    const fs::path file = box_ / "a.txt";
    testing_support::WriteFile(file, testing_support::PatternBytes(10));
    g_staticElapsed.SetWindowText(ElapsedText(5));  // a previous run's
    presenter_.Queue({file.native()});
    presenter_.Start();
    ASSERT_TRUE(JoinWorker(10s));
    // The tick counts seconds only: the worker's end comes as a notice.
    presenter_.Tick();
    EXPECT_EQ(g_staticStatus.GetWindowText(), StatusText(file));
    ASSERT_TRUE(window_.posted.DeliverTo(presenter_));
    EXPECT_EQ(g_staticStatus.GetWindowText(), RunFinishedText(1, 0));
    EXPECT_EQ(g_staticStatus.GetWindowText(), TextFromUtf8("변환을 마쳤습니다: 1개 파일, 0초"));
    EXPECT_EQ(g_staticElapsed.GetWindowText(), TextFromUtf8("진행시간 : 0초"));
    EXPECT_EQ(window_.announced, std::vector<Text>{RunFinishedText(1, 0)});
    EXPECT_TRUE(window_.notices.empty());  // the window is the active one: it shows the end itself
    presenter_.OnNotice();
    EXPECT_EQ(window_.announced.size(), 1u);
}

// Once closed, the window hears nothing more of the worker: it may outlive it.
TEST_F(Presenter, AfterCloseTheWorkersEndPostsNothing) {
    ASSERT_TRUE(StartedOn(LargeFile("large.bin")));
    presenter_.Close();
    ASSERT_TRUE(JoinWorker(kWorkerJoinBound));
    EXPECT_FALSE(window_.posted.DeliverTo(presenter_));
}

TEST(UiNotice, PostsOnceUntilTakenAndNothingOnceClosed) {
    int posts = 0;
    bool posted = false;  // what the toolkit's post says
    UiNotice notice([&] {
        ++posts;
        return posted;
    });
    notice.Give();
    EXPECT_EQ(posts, 1);
    posted = true;  // a post that failed is tried again
    notice.Give();
    notice.Give();
    EXPECT_EQ(posts, 2);
    notice.Taken();
    notice.Give();
    EXPECT_EQ(posts, 3);
    notice.Taken();
    notice.Close();
    notice.Give();
    EXPECT_EQ(posts, 3);
}

TEST_F(Presenter, StartWithAnEmptyListChangesNothing) {
    g_nElapsedSeconds = 7;
    presenter_.Start();
    ASSERT_TRUE(JoinWorker(10s));
    EXPECT_EQ(g_bRunning.load(), 0);
    EXPECT_EQ(g_nElapsedSeconds.load(), 7);
    EXPECT_EQ(g_staticElapsed.GetWindowText(), TextFromUtf8(kElapsedInitialUtf8));
}

}  // namespace
