// The folder walk's thread: a walk that throws, one stuck in a listing that
// never returns, and a folder dropped just as the walk before it ends.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/folder_expansion.h"
#include "app/main_dialog_presenter.h"
#include "app/window_texts.h"
#include "batch/wait_reason.h"
#include "controls/shared_controls.h"
#include "i18n/translate.h"
#include "support/os_helpers.h"
#include "support/sandbox.h"
#include "support/shared_state.h"
#include "support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::WaitUntil;

class QuietWindow final : public MainDialogWindow {
public:
    void CloseWindow() override {}
    bool PostNotice() override { return false; }
    void BringToFront() override {}
    bool IsActive() const override { return true; }
    void Notify(const Text&) override {}
};

class WalkThreads : public testing_support::WorkerStateTest {
protected:
    fs::path Folder(const char* name, std::initializer_list<const char*> files) {
        const fs::path folder = box_ / name;
        fs::create_directories(folder);
        for (const char* file : files) testing_support::WriteFile(folder / file, testing_support::PatternBytes(10));
        return folder;
    }
    void TearDown() override {
        g_staticStatus.Unbind();
        WorkerStateTest::TearDown();
    }

    testing_support::Sandbox box_;
    QuietWindow window_;
};

TEST_F(WalkThreads, AWalkThatThrowsQueuesItsFolderWithAReasonAndTheNextFolderIsWalked) {
    const fs::path bad = Folder("bad", {"x.txt"});
    const fs::path good = Folder("good", {"a.txt", "b.txt"});
    MainDialogPresenter presenter(window_, g_listFiles.Queue(), nullptr,
                                  [bad](const fs::path& folder, const FoundSink& sink) {
                                      if (folder == bad) throw std::runtime_error("listing broke");
                                      return WalkUnder(folder, sink);
                                  });
    presenter.Queue({bad.native(), good.native()});
    ASSERT_TRUE(WaitUntil([&] { return !presenter.Walking(); }));
    const auto entries = g_listFiles.Queue().Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, bad.native());
    EXPECT_EQ(entries[0].reason, WaitReasonText(WaitReason::Unexpected));
    EXPECT_EQ(entries[0].failures, 1);
    EXPECT_EQ(entries[1].text, (good / "a.txt").native());
    EXPECT_EQ(entries[2].text, (good / "b.txt").native());
    // The line said it was finding files; it says again what it said.
    EXPECT_EQ(g_staticStatus.GetWindowText(), TextFromUtf8(Tr(kStatusInitialUtf8)));
}

// A listing that never returns while the gate is shut, whatever stop is asked:
// a dead network mount.
struct StalledListing {
    std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> inside = std::make_shared<std::atomic<int>>(0);
    fs::path stalled;
    bool operator()(const fs::path& folder, const FoundSink& sink) const {
        if (folder == stalled) {
            ++*inside;
            while (!open->load()) std::this_thread::sleep_for(1ms);
        }
        return WalkUnder(folder, sink);
    }
};

TEST_F(WalkThreads, TheWindowsEndLeavesAWalkStuckInAListingAndItQueuesNothingLater) {
    const fs::path stuck = Folder("stuck", {"a.txt"});
    StalledListing walk{.stalled = stuck};
    auto presenter = std::make_unique<MainDialogPresenter>(window_, g_listFiles.Queue(), nullptr, walk);
    presenter->Queue({stuck.native()});
    ASSERT_TRUE(WaitUntil([&] { return walk.inside->load() == 1; }));
    const auto closing = std::chrono::steady_clock::now();
    presenter->Close();
    presenter.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - closing, 1s);
    // The listing returns at last: the stopped walk queues nothing of it.
    *walk.open = true;
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(g_listFiles.GetCount(), 0);
}

TEST_F(WalkThreads, ANewWalkDoesNotWaitForAStoppedOneStuckInAListing) {
    const fs::path stuck = Folder("stuck", {"a.txt"});
    const fs::path other = Folder("other", {"b.txt"});
    StalledListing walk{.stalled = stuck};
    {
        FolderExpansion expansion(g_listFiles.Queue(), walk);
        expansion.Add({stuck});
        ASSERT_TRUE(WaitUntil([&] { return walk.inside->load() == 1; }));
        expansion.Stop();
        EXPECT_FALSE(expansion.Busy());
        const auto adding = std::chrono::steady_clock::now();
        expansion.Add({other});
        EXPECT_LT(std::chrono::steady_clock::now() - adding, 200ms);
        ASSERT_TRUE(WaitUntil([&] { return !expansion.Busy(); }, 5s));
        EXPECT_EQ(g_listFiles.Snapshot(), std::vector<Text>{(other / "b.txt").native()});
    }
    *walk.open = true;
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(g_listFiles.GetCount(), 1);
}

// The walk holds still as it puts the status line back, which it does once
// it has no folder left: a drop then must still be walked.
TEST_F(WalkThreads, AFolderDroppedAsTheWalkBeforeItEndsIsWalked) {
    const fs::path first = Folder("first", {"a.txt"});
    const fs::path second = Folder("second", {"b.txt"});
    const Text before = g_staticStatus.GetWindowText();
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
    g_staticStatus.Bind([&] {
        if (g_staticStatus.GetWindowText() != before) return;
        std::unique_lock lock(mutex);
        if (held) return;  // once
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    });
    MainDialogPresenter presenter(window_, g_listFiles.Queue(), nullptr);
    presenter.Queue({first.native()});
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return held; }));
    }
    std::thread drop([&] { presenter.Queue({second.native()}); });
    std::this_thread::sleep_for(50ms);
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    drop.join();
    ASSERT_TRUE(WaitUntil([&] { return !presenter.Walking(); }, 5s));
    g_staticStatus.Unbind();
    EXPECT_EQ(g_listFiles.Snapshot(), (std::vector<Text>{(first / "a.txt").native(), (second / "b.txt").native()}));
}

}  // namespace
