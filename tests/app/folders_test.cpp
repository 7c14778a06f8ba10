// Folders given to the window become their files, walked off the UI thread;
// a run goes on over them; its end is told when the user is elsewhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_dialog_presenter.h"
#include "app/notice_texts.h"
#include "app/run_end.h"
#include "app/window_texts.h"
#include "controls/shared_controls.h"
#include "posted_notices.h"
#include "support/os_helpers.h"
#include "support/sandbox.h"
#include "support/shared_state.h"
#include "support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::WaitUntil;

constexpr const char* kPendingName = ".z8x-0123456789abcdef.part";

class QuietWindow final : public MainDialogWindow {
public:
    void CloseWindow() override { ++ended; }
    bool PostNotice() override { return posted.Post(); }
    void BringToFront() override {}
    bool IsActive() const override { return active; }
    void Notify(const Text& text) override { notices.push_back(text); }
    int ended = 0;
    bool active = true;
    std::vector<Text> notices;
    PostedNotices posted;
};

class Folders : public testing_support::WorkerStateTest {
protected:
    void Write(const fs::path& path) {
        fs::create_directories(path.parent_path());
        testing_support::WriteFile(path, testing_support::PatternBytes(100, 3));
    }
    std::vector<Text> Sorted(std::vector<fs::path> paths) {
        std::vector<Text> texts(paths.begin(), paths.end());
        std::sort(texts.begin(), texts.end(), ListOrderLess);
        return texts;
    }

    testing_support::Sandbox box_;
    QuietWindow window_;
};

TEST_F(Folders, ADroppedTreeEndsAsItsFilesWithoutLinksOrPendingFiles) {
    const fs::path top = box_ / "top";
    Write(top / "a.txt");
    Write(top / "sub" / "c.txt");
    Write(top / "sub" / "deeper" / "d.bin.z8x");
    Write(top / "sub" / kPendingName);
    Write(box_ / "loose.txt");
    fs::create_directories(top / "empty");
    std::vector<fs::path> expected = {top / "a.txt", top / "sub" / "c.txt", top / "sub" / "deeper" / "d.bin.z8x",
                                      box_ / "loose.txt"};
#ifndef _WIN32
    fs::create_symlink(top / "a.txt", top / "link.txt");
    fs::create_directory_symlink(top / "sub", top / "sublink");
    // Queued, so that its entry says why it waits.
    ASSERT_TRUE(testing_support::MakeFifo(top / "fifo"));
    expected.push_back(top / "fifo");
#endif
    MainDialogPresenter presenter(window_, g_listFiles.Queue(), nullptr);
    // The folder as a drop gives it, with its trailing separator.
    EXPECT_EQ(presenter.Queue({(top / "").native(), (box_ / "loose.txt").native()}), 2);
    ASSERT_TRUE(WaitUntil([&] { return !presenter.Walking(); }));
    EXPECT_EQ(g_listFiles.Snapshot(), Sorted(expected));
    // The status line says again what it said before the walk.
    EXPECT_EQ(g_staticStatus.GetWindowText(), TextFromUtf8(kStatusInitialUtf8));
}

#ifndef _WIN32
// A folder inside that cannot be listed waits saying so, not with the reason
// a file that cannot be read gives.
TEST(FoldersUnprivileged, AFolderThatCannotBeListedSaysSo) {
    if (testing_support::RunningAsRoot()) {
        ASSERT_EQ(testing_support::RerunCurrentTestUnprivileged(), 0);
        return;
    }
    struct Case {
        const char* name;
        fs::perms perms;
    };
    const Case cases[] = {
        {"no permission at all", fs::perms::none},
        {"entered, not listed", fs::perms::owner_exec},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(JoinWorker(10s));
        testing_support::ResetSharedState();
        testing_support::Sandbox box;
        const fs::path shut = box / "top" / "shut";
        fs::create_directories(shut);
        testing_support::WriteFile(shut / "inside.txt", testing_support::PatternBytes(10));
        testing_support::WriteFile(box / "top" / "a.txt", testing_support::PatternBytes(10));
        fs::permissions(shut, c.perms);
        QuietWindow window;
        MainDialogPresenter presenter(window, g_listFiles.Queue(), nullptr);
        presenter.Queue({(box / "top").native()});
        ASSERT_TRUE(WaitUntil([&] { return !presenter.Walking(); }));
        ASSERT_EQ(g_listFiles.Snapshot(), (std::vector<Text>{(box / "top" / "a.txt").native(), shut.native()}));
        presenter.Start();
        ASSERT_TRUE(WaitUntil([] { return g_listFiles.GetCount() == 1 && g_listFiles.GetEntry(0)->failures > 0; }));
        EXPECT_EQ(g_listFiles.GetEntry(0)->reason, TextFromUtf8("폴더를 읽을 권한이 없습니다"));
        StopWorker();
        EXPECT_TRUE(JoinWorker(10s));
        fs::permissions(shut, fs::perms::owner_all);
        testing_support::ResetSharedState();
    }
}
#endif

// Stands for a folder too big to walk before Close: it finds files until stopped.
bool EndlessWalk(const fs::path& folder, const FoundSink& sink) {
    for (int i = 0;; ++i) {
        if (!sink({folder / std::to_string(i), Found::Kind::File, {}})) return false;
        std::this_thread::sleep_for(1ms);
    }
}

TEST_F(Folders, TheStatusLineCountsTheFilesFoundAndCloseStopsTheWalkAtOnce) {
    MainDialogPresenter presenter(window_, g_listFiles.Queue(), nullptr, EndlessWalk);
    presenter.Queue({box_.root().native()});
    const Text finding = TextFromUtf8("파일 찾는 중: ");
    ASSERT_TRUE(WaitUntil([&] {
        const Text shown = g_staticStatus.GetWindowText();
        return shown.rfind(finding, 0) == 0 && shown != FindingFilesText(0);
    }));
    EXPECT_TRUE(presenter.Walking());
    const auto closed = std::chrono::steady_clock::now();
    presenter.Close();
    EXPECT_EQ(window_.ended, 1);
    ASSERT_TRUE(WaitUntil([&] { return !presenter.Walking(); }, 1s));
    EXPECT_LT(std::chrono::steady_clock::now() - closed, 500ms);
    // Nothing of an unfinished walk is queued.
    EXPECT_EQ(g_listFiles.GetCount(), 0);
}

TEST(FindingFilesText, CountsInKorean) {
    EXPECT_EQ(FindingFilesText(0), TextFromUtf8("파일 찾는 중: 0개"));
    EXPECT_EQ(FindingFilesText(100001), TextFromUtf8("파일 찾는 중: 100001개"));
}

// The real walk, held back until the test lets it go.
struct GatedWalk {
    std::atomic<bool>* open;
    bool operator()(const fs::path& folder, const FoundSink& sink) const {
        while (!open->load()) std::this_thread::sleep_for(1ms);
        return WalkUnder(folder, sink);
    }
};

TEST_F(Folders, StartWhileAFolderIsWalkedRunsOverItsFilesAndTheEndIsToldElsewhere) {
    const fs::path top = box_ / "top";
    Write(top / "a.txt");
    Write(top / "sub" / "b.txt");
    std::atomic<bool> open{false};
    MainDialogPresenter presenter(window_, g_listFiles.Queue(), nullptr, GatedWalk{&open});
    presenter.Queue({top.native()});
    presenter.Start();  // nothing is queued yet
    window_.posted.DeliverTo(presenter);
    EXPECT_FALSE(g_hWorkerThread.IsActive());
    window_.active = false;
    open = true;
    ASSERT_TRUE(WaitUntil([&] {
        window_.posted.DeliverTo(presenter);
        return window_.notices.size() == 1;
    }));
    EXPECT_TRUE(fs::exists(top / "a.txt.z8x"));
    EXPECT_TRUE(fs::exists(top / "sub" / "b.txt.z8x"));
    EXPECT_EQ(g_listFiles.GetCount(), 0);
    ASSERT_EQ(window_.notices.size(), 1u);
    const Text& notice = window_.notices.front();
    const Text prefix = RunFinishedText(2, 0).substr(0, RunFinishedText(2, 0).size() - TextFromUtf8("0초").size());
    EXPECT_EQ(notice.rfind(prefix, 0), 0u) << fs::path(notice).string();
    // Told once.
    presenter.OnNotice();
    EXPECT_EQ(window_.notices.size(), 1u);
}

TEST_F(Folders, TheEndOfARunSeenInTheWindowIsNotToldAgain) {
    Write(box_ / "a.txt");
    MainDialogPresenter presenter(window_, g_listFiles.Queue(), nullptr);
    presenter.Queue({(box_ / "a.txt").native()});
    presenter.Start();
    ASSERT_TRUE(JoinWorker(10s));
    EXPECT_TRUE(window_.posted.DeliverTo(presenter));  // the worker's end
    EXPECT_TRUE(window_.notices.empty());
}

TEST_F(Folders, AWorkerStoppedWithEntriesLeftIsNotStartedAgainNorTold) {
    MainDialogPresenter presenter(window_, g_listFiles.Queue(), nullptr);
    window_.active = false;
    presenter.Queue({(box_ / "missing.txt").native()});  // fails, so the run lasts
    presenter.Start();
    // Stopped once it has tried the file, not before: the line names it then.
    ASSERT_TRUE(
        WaitUntil([] { return g_staticStatus.GetWindowText().find(TextFromUtf8("missing.txt")) != Text::npos; }));
    StopWorker();
    ASSERT_TRUE(JoinWorker(10s));
    EXPECT_TRUE(window_.posted.DeliverTo(presenter));
    EXPECT_FALSE(window_.posted.DeliverTo(presenter));  // not started again
    EXPECT_FALSE(g_hWorkerThread.IsActive());
    EXPECT_TRUE(window_.notices.empty());
    // Not finished: the line does not say so.
    EXPECT_NE(g_staticStatus.GetWindowText().find(TextFromUtf8("missing.txt")), Text::npos);
}

// Start again before the last worker's end was taken up: the notification
// counts the files of both workers.
TEST_F(Folders, AStartBeforeARunsEndIsTakenUpKeepsItsFilesInTheCount) {
    Write(box_ / "a.txt");
    Write(box_ / "b.txt");
    window_.active = false;
    MainDialogPresenter presenter(window_, g_listFiles.Queue(), nullptr);
    presenter.Queue({(box_ / "a.txt").native()});
    presenter.Start();
    ASSERT_TRUE(JoinWorker(10s));
    presenter.Queue({(box_ / "b.txt").native()});
    presenter.Start();
    ASSERT_TRUE(JoinWorker(10s));
    EXPECT_TRUE(window_.posted.DeliverTo(presenter));
    ASSERT_EQ(window_.notices.size(), 1u);
    const Text& notice = window_.notices.front();
    const Text prefix = RunFinishedText(2, 0).substr(0, RunFinishedText(2, 0).size() - TextFromUtf8("0초").size());
    EXPECT_EQ(notice.rfind(prefix, 0), 0u) << fs::path(notice).string();
}

// A file is queued once, by identity: a folder dropped twice, with one of its
// own files, or under another name of the same folder.
TEST_F(Folders, AFolderDroppedTwiceOrWithItsOwnFilesGivesEachFileOneEntry) {
    const fs::path top = box_ / "top";
    Write(top / "a.txt");
    Write(top / "sub" / "b.txt");
    MainDialogPresenter presenter(window_, g_listFiles.Queue(), nullptr);
    presenter.Queue({top.native(), (top / "a.txt").native(), top.native()});
    ASSERT_TRUE(WaitUntil([&] { return !presenter.Walking(); }));
    presenter.Queue({(top / "sub" / ".." / "").native()});
    ASSERT_TRUE(WaitUntil([&] { return !presenter.Walking(); }));
    EXPECT_EQ(g_listFiles.Snapshot(), Sorted({top / "a.txt", top / "sub" / "b.txt"}));
}

// The folder dropped again during its run: the twins the run wrote there
// are not taken up (they would clash with their originals for good).
TEST_F(Folders, AFolderDroppedAgainDuringItsRunDoesNotQueueTheTwinsTheRunWrote) {
    const fs::path top = box_ / "top";
    Write(top / "a.txt");
    Write(top / "old.txt.z8x");
    MainDialogPresenter presenter(window_, g_listFiles.Queue(), nullptr);
    presenter.Queue({(top / "a.txt").native()});
    presenter.Start();
    ASSERT_TRUE(JoinWorker(10s));
    ASSERT_TRUE(fs::exists(top / "a.txt.z8x"));
    presenter.Queue({top.native()});
    ASSERT_TRUE(WaitUntil([&] { return !presenter.Walking(); }));
    EXPECT_EQ(g_listFiles.Snapshot(), Sorted({top / "a.txt", top / "old.txt.z8x"}));
    g_listFiles.ResetContent();
}

TEST(RunEndNotice, OnlyAnEmptiedQueueWithTheWindowElsewhereIsTold) {
    constexpr struct {
        const char* name;
        int queued;
        bool walking;
        bool active;
        bool told;
    } kCases[] = {
        {"emptied, window elsewhere", 0, false, false, true},
        {"emptied, window active", 0, false, true, false},
        {"entries left (stopped)", 3, false, false, false},
        {"folders still walked", 0, true, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto notice = RunEndNotice({3, 12}, c.queued, c.walking, c.active);
        EXPECT_EQ(notice.has_value(), c.told);
        if (notice) {
            EXPECT_EQ(*notice, TextFromUtf8("변환을 마쳤습니다: 3개 파일, 12초"));
        }
    }
}

}  // namespace
