#include "ui/win32/z8x33dlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "app/window_texts.h"
#include "batch/scramble_file.h"
#include "batch/worker.h"
#include "codec/names.h"
#include "codec/scramble.h"
#include "dialog_fixture.h"
#include "drop_block.h"
#include "message_pump.h"
#include "support/sandbox.h"
#include "support/shared_state.h"
#include "ui/win32/z8x33.h"

namespace {

using namespace testing_support;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

using UniqueBitmap = UniqueHandle<HBITMAP, &::DeleteObject>;

int IconWidth(HICON icon) {
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info)) return 0;
    const UniqueBitmap color(info.hbmColor), mask(info.hbmMask);
    BITMAP bitmap{};
    ::GetObjectW(mask.get(), sizeof(bitmap), &bitmap);
    return bitmap.bmWidth;
}

Bytes Scrambled(Bytes bytes) {
    TransformAt(Direction::Scramble, 0, std::as_writable_bytes(std::span(bytes)));
    return bytes;
}

class MainDialog : public win32_testing::DialogFixture {
protected:
    // Starts a run that lasts until stopped: its one file never turns up.
    void StartEndlessRun() {
        const fs::path missing = box_ / L"없는 파일.txt";
        Drop({missing});
        g_nElapsedSeconds = 99;
        PressStart();
        // The worker marks the run, then resets the count, then shows the file.
        ASSERT_TRUE(PumpUntil(hwnd_, [&] {
            return g_bRunning == 1 && g_nElapsedSeconds == 0 && g_staticStatus.GetWindowText() == StatusText(missing);
        }));
    }

    std::wstring ElapsedAfterTick() {
        ::SendMessageW(hwnd_, WM_TIMER, kElapsedTimerId, 0);
        PumpPending(hwnd_);
        return WindowText(Item(IDC_ELAPSED));
    }
};

TEST_F(MainDialog, OpensWithTheTemplatesControlsAndTexts) {
    EXPECT_EQ(WindowText(hwnd_), L"Z8X33");
    const struct {
        int id;
        const wchar_t* className;
        const wchar_t* text;
    } controls[] = {
        {IDCANCEL, L"button", L"닫기"},       {IDC_FILE_LIST, L"listbox", L""},
        {IDC_START, L"button", L"시작"},      {IDC_PROGRESS, L"msctls_progress32", L""},
        {IDC_STATUS, L"static", L"진행상태"}, {IDC_ELAPSED, L"static", L"진행시간"},
    };
    for (const auto& [id, className, text] : controls) {
        SCOPED_TRACE(id);
        const HWND control = Item(id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(ClassName(control), className);
        EXPECT_EQ(WindowText(control), text);
        EXPECT_TRUE(::IsWindowVisible(control));
    }
    EXPECT_EQ(::SendMessageW(Item(IDC_FILE_LIST), LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(::SendMessageW(Item(IDC_PROGRESS), PBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(::GetFocus(), Item(IDCANCEL));

    // The resource says what the shared texts say, which the Qt window shows.
    EXPECT_EQ(WindowText(Item(IDCANCEL)), TextFromUtf8(kCloseButtonUtf8));
    EXPECT_EQ(WindowText(Item(IDC_START)), TextFromUtf8(kStartButtonUtf8));
    std::vector<std::wstring> notes;
    for (HWND child = ::GetWindow(hwnd_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) == L"static" && child != Item(IDC_STATUS) && child != Item(IDC_ELAPSED)) {
            notes.push_back(WindowText(child));
        }
    }
    EXPECT_EQ(notes, (std::vector<std::wstring>{TextFromUtf8(kDropHintUtf8), TextFromUtf8(kNameRuleUtf8),
                                                TextFromUtf8(kWholeFileNoteUtf8)}));
}

TEST_F(MainDialog, TakesDropsTicksAndShowsTheIconAtBothSizes) {
    EXPECT_TRUE(::GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    // Only an armed timer can be killed.
    EXPECT_TRUE(::KillTimer(hwnd_, kElapsedTimerId));

    const auto big = reinterpret_cast<HICON>(::SendMessageW(hwnd_, WM_GETICON, ICON_BIG, 0));
    const auto small = reinterpret_cast<HICON>(::SendMessageW(hwnd_, WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(IconWidth(big), ::GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(IconWidth(small), ::GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageW(hwnd_, WM_QUERYDRAGICON, 0, 0)), big);
}

TEST_F(MainDialog, ThreeDroppedKoreanNamesAreQueuedSorted) {
    Drop({box_ / L"다.txt", box_ / L"가.txt", box_ / L"나.txt"});

    const std::vector<Text> sorted = {(box_ / L"가.txt").native(), (box_ / L"나.txt").native(),
                                      (box_ / L"다.txt").native()};
    EXPECT_EQ(g_listFiles.Snapshot(), sorted);
    EXPECT_EQ(ListBoxItems(Item(IDC_FILE_LIST)), sorted);
}

TEST_F(MainDialog, LaterDropsAddEveryPathWhole) {
    Drop({box_ / L"가.txt", box_ / L"나.txt"});
    // Longer than the old 260-character limit, in a character that sorts before 가.
    const fs::path longPath = box_ / std::wstring(300, L'ㄱ');
    fs::create_directory(box_ / L"폴더");
    WriteFile(box_ / L"폴더" / L"안.txt", PatternBytes(10));
    Drop({box_ / L"b.txt", box_ / L"B.txt", box_ / L"가.txt", box_ / L"폴더", longPath});

    // The shared list's order, in the native list too: a duplicate and a path
    // that names nothing are queued like any other; a folder, as its files.
    const std::vector<Text> expected = {
        (box_ / L"B.txt").native(),           (box_ / L"b.txt").native(),  longPath.native(),
        (box_ / L"가.txt").native(),          (box_ / L"가.txt").native(), (box_ / L"나.txt").native(),
        (box_ / L"폴더" / L"안.txt").native()};
    ASSERT_TRUE(PumpUntil(hwnd_, [] { return g_listFiles.GetCount() == 7; }));
    PumpPending(hwnd_);
    EXPECT_EQ(g_listFiles.Snapshot(), expected);
    EXPECT_EQ(ListBoxItems(Item(IDC_FILE_LIST)), expected);
}

// The list keeps only a count (LBS_NODATA): every row must still read as its
// entry, through a rebuild of many rows, then edits of a few, with the
// selection kept on the entry it was on.
TEST_F(MainDialog, ManyRowsAtOnceThenAFewEditsShowExactlyTheQueue) {
    const HWND list = Item(IDC_FILE_LIST);
    std::vector<Text> many;
    for (int i = 0; i < 3000; ++i) many.push_back((box_ / (L"f" + std::to_wstring(100000 + i) + L".txt")).native());
    g_listFiles.AddStrings(many);
    ASSERT_TRUE(PumpUntil(hwnd_, [&] { return ::SendMessageW(list, LB_GETCOUNT, 0, 0) == 3000; }));
    PumpPending(hwnd_);
    EXPECT_EQ(ListBoxItems(list), g_listFiles.Snapshot());

    const Text chosen = many[1500];
    ::SendMessageW(list, LB_SETCURSEL, 1500, 0);
    // A few come and go above and below the selected row: replayed, not rebuilt.
    for (int i : {2999, 10, 0}) ASSERT_TRUE(g_listFiles.DeleteEntry(g_listFiles.GetEntry(i)->id));
    g_listFiles.AddString((box_ / L"a.txt").native());
    g_listFiles.AddString((box_ / L"z.txt").native());
    ASSERT_TRUE(PumpUntil(hwnd_, [&] { return ::SendMessageW(list, LB_GETCOUNT, 0, 0) == 2999; }));
    PumpPending(hwnd_);
    EXPECT_EQ(ListBoxItems(list), g_listFiles.Snapshot());
    const auto selected = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(ListBoxItems(list)[static_cast<std::size_t>(selected)], chosen);

    // Most go at once: rebuilt, the selection still on its entry.
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(g_listFiles.DeleteEntry(g_listFiles.GetEntry(0)->id));
    ASSERT_TRUE(PumpUntil(hwnd_, [&] { return ::SendMessageW(list, LB_GETCOUNT, 0, 0) == 1999; }));
    PumpPending(hwnd_);
    EXPECT_EQ(ListBoxItems(list), g_listFiles.Snapshot());
    const auto kept = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    ASSERT_GE(kept, 0);
    EXPECT_EQ(ListBoxItems(list)[static_cast<std::size_t>(kept)], chosen);
}

TEST_F(MainDialog, StartScramblesTheQueuedFilesBesideThem) {
    const struct {
        const wchar_t* name;
        std::size_t size;
    } files[] = {{L"가 나.txt", 70'001}, {L"다.bin", 1}, {L"빈 파일", 0}};
    for (const auto& [name, size] : files) WriteFile(box_ / name, PatternBytes(size, static_cast<std::uint32_t>(size)));
    Drop({box_ / files[2].name, box_ / files[0].name, box_ / files[1].name});

    PressStart();
    ASSERT_TRUE(PumpUntil(hwnd_, [] { return g_listFiles.GetCount() == 0 && !g_hWorkerThread.IsActive(); }));
    PumpPending(hwnd_);

    for (const auto& [name, size] : files) {
        SCOPED_TRACE(fs::path(name).string());
        const Bytes source = PatternBytes(size, static_cast<std::uint32_t>(size));
        EXPECT_EQ(ReadFile(box_ / name), source);
        EXPECT_EQ(ReadFile(ScrambledName(box_ / name)), Scrambled(source));
    }
    EXPECT_EQ(g_bRunning.load(), 0);
    EXPECT_TRUE(ListBoxItems(Item(IDC_FILE_LIST)).empty());
    // The run's end takes the label as soon as the worker ends; the bar is back at its start.
    EXPECT_TRUE(
        PumpUntil(hwnd_, [&] { return WindowText(Item(IDC_STATUS)).starts_with(L"변환을 마쳤습니다: 3개 파일, "); }));
    EXPECT_EQ(::SendMessageW(Item(IDC_PROGRESS), PBM_GETPOS, 0, 0), 0);
}

TEST_F(MainDialog, StartWithAnEmptyQueueChangesNothing) {
    PressStart();
    ASSERT_TRUE(JoinWorker(10s));
    PumpPending(hwnd_);
    EXPECT_EQ(g_bRunning.load(), 0);
    EXPECT_EQ(WindowText(Item(IDC_STATUS)), L"진행상태");
    EXPECT_EQ(ElapsedAfterTick(), L"진행시간");
}

TEST_F(MainDialog, ElapsedLabelCountsOnlyWhileARunGoes) {
    // The test gives the ticks itself.
    ASSERT_TRUE(::KillTimer(hwnd_, kElapsedTimerId));
    EXPECT_EQ(ElapsedAfterTick(), L"진행시간");

    ASSERT_NO_FATAL_FAILURE(StartEndlessRun());
    EXPECT_EQ(ElapsedAfterTick(), L"진행시간 : 1초");
    EXPECT_EQ(ElapsedAfterTick(), L"진행시간 : 2초");

    StopWorker();
    ASSERT_TRUE(JoinWorker(10s));
    EXPECT_EQ(ElapsedAfterTick(), L"진행시간 : 2초");
    EXPECT_EQ(g_nElapsedSeconds.load(), 2);

    g_listFiles.ResetContent();
    ASSERT_NO_FATAL_FAILURE(StartEndlessRun());
    EXPECT_EQ(ElapsedAfterTick(), L"진행시간 : 1초");
}

// (Enter in the list no longer ends it: tests/win32/keyboard_dialog_test.cpp.)
TEST_F(MainDialog, CloseAndEscEndTheDialog) {
    const struct {
        const char* name;
        void (*press)(HWND dialog);
        INT_PTR result;
    } cases[] = {
        {"Close", [](HWND d) { ::SendMessageW(::GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0); }, IDCANCEL},
        {"Esc", [](HWND d) { ::PostMessageW(::GetDlgItem(d, IDC_FILE_LIST), WM_KEYDOWN, VK_ESCAPE, 0); }, IDCANCEL},
    };
    for (const auto& [name, press, result] : cases) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(OpenDialog());
        g_listFiles.ResetContent();
        ASSERT_NO_FATAL_FAILURE(StartEndlessRun());
        ::SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_FILE_LIST)), TRUE);

        press(hwnd_);
        ASSERT_TRUE(PumpUntil(hwnd_, [&] { return !::IsWindow(hwnd_); }));
        EXPECT_EQ(dlg_->GetResult(), result);
        EXPECT_TRUE(JoinWorker(10s));
        // Stopped, not done: the file keeps its place in the queue.
        EXPECT_EQ(g_listFiles.GetCount(), 1);
    }
}

}  // namespace
