// The Windows window's queue as the user sees and fixes it, its run on the
// taskbar button, where it opens, and the ways the system asks it to end.

#include <gtest/gtest.h>

#include <algorithm>

#include "batch/scramble_file.h"
#include "codec/scramble.h"
#include "dialog_fixture.h"
#include "platform/file.h"
#include "support/in_order.h"
#include "ui/win32/owner_draw.h"

#include <oleacc.h>

namespace {

using namespace testing_support;
using namespace win32_testing;

constexpr WorkerSettings kQuickRetry{std::chrono::milliseconds(20)};

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
using AccessiblePtr = std::unique_ptr<IAccessible, ComRelease>;

AccessiblePtr AccessibleOf(HWND control) {
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&object)))) {
        return nullptr;
    }
    return AccessiblePtr(object);
}

// What a screen reader reads: the name of a control, or the description of a child.
std::wstring Read(IAccessible& object, long child, bool description) {
    VARIANT which{};
    which.vt = VT_I4;
    which.lVal = child;
    BSTR text = nullptr;
    const HRESULT got = description ? object.get_accDescription(which, &text) : object.get_accName(which, &text);
    std::wstring result = SUCCEEDED(got) && text ? std::wstring(text, ::SysStringLen(text)) : L"<none>";
    ::SysFreeString(text);
    return result;
}

std::wstring MenuText(HMENU menu, UINT id) {
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, id, text, 64, MF_BYCOMMAND);
    return text;
}
bool MenuEnabled(HMENU menu, UINT id) { return !(::GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)); }

void MakeLargeFile(const fs::path& path, std::uint64_t size) {
    WriteStampedSparseFile(path, size, SCRAMBLE_BLOCK_SIZE, PatternBytes(1 << 16, 5));
}

// What the taskbar button was told, in order.
struct TaskbarCall {
    TBPFLAG state;
    ULONGLONG done, total;
    friend bool operator==(const TaskbarCall&, const TaskbarCall&) = default;
};
void PrintTo(const TaskbarCall& c, std::ostream* os) {
    *os << '{' << c.state << ", " << c.done << '/' << c.total << '}';
}

class RecordingTaskbar final : public TaskbarSink {
public:
    explicit RecordingTaskbar(std::vector<TaskbarCall>& calls) : calls_(calls) {}
    void SetProgressValue(ULONGLONG done, ULONGLONG total) override { done_ = done, total_ = total; }
    void SetProgressState(TBPFLAG state) override {
        calls_.push_back({state, state == TBPF_NOPROGRESS ? 0 : done_, state == TBPF_NOPROGRESS ? 0 : total_});
    }

private:
    std::vector<TaskbarCall>& calls_;
    ULONGLONG done_ = 0, total_ = 0;
};

class QueueDialog : public DialogFixture {
protected:
    HWND List() const { return Item(IDC_FILE_LIST); }
    int RowOf(const fs::path& path) const {
        const auto entries = g_listFiles.Queue().Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].text == path.native()) return static_cast<int>(i);
        }
        return -1;
    }
    POINT RowCentre(int row) const {
        RECT box{};
        ::SendMessageW(List(), LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&box));
        return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }
    std::wstring RowTooltip(const fs::path& path) const { return dlg_->TooltipFor(List(), RowCentre(RowOf(path))); }
    int Failures(const fs::path& path) const {
        for (const auto& e : g_listFiles.Queue().Entries()) {
            if (e.text == path.native()) return e.failures;
        }
        return -1;
    }
    // The colour drawn where a row's warning mark goes.
    COLORREF MarkPixel(int row) {
        RECT client{};
        ::GetClientRect(List(), &client);
        HDC screen = ::GetDC(List());
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
        const HGDIOBJ old = ::SelectObject(dc, bitmap);
        ::SendMessageW(List(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
        RECT box{};
        ::SendMessageW(List(), LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&box));
        const int side = box.bottom - box.top - 2;
        const COLORREF pixel = ::GetPixel(dc, box.left + 2 + side / 2, box.top + 1 + side * 2 / 3);
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        ::ReleaseDC(List(), screen);
        return pixel;
    }
    bool InHand(std::uint16_t blocks) {
        return PumpUntil(hwnd_, [&] { return g_progressFile.GetState().upper == blocks; });
    }
};

TEST_F(QueueDialog, AFailingEntryShowsItsReasonAndCountUntilItsFileIsDone) {
    struct Case {
        const wchar_t* name;
        const wchar_t* reason;
    };
    const Case cases[] = {
        {L"folder", L"폴더는 처리할 수 없습니다"},
        {L"locked.txt", L"다른 프로그램이 사용 중입니다"},
        {L"없는 파일.txt", L"파일을 찾을 수 없습니다"},
    };
    WriteFile(box_ / L"locked.txt", PatternBytes(10));
    WriteFile(box_ / L"zz-fine.txt", PatternBytes(10));
    z8x::platform::File holder;  // as another program holds it
    ASSERT_FALSE(z8x::platform::OpenSourceExclusive(box_ / L"locked.txt", holder));
    Drop({box_ / L"folder", box_ / L"locked.txt", box_ / L"없는 파일.txt", box_ / L"zz-fine.txt"});
    // A folder dropped becomes its files; one made where a queued file was is refused.
    fs::create_directory(box_ / L"folder");
    EXPECT_EQ(RowTooltip(box_ / L"locked.txt"), (box_ / L"locked.txt").native());
    const COLORREF unmarked = MarkPixel(RowOf(box_ / L"locked.txt"));

    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(PumpUntil(hwnd_, [&] {
        return g_listFiles.GetCount() == 3 && std::all_of(std::begin(cases), std::end(cases),
                                                          [&](const Case& c) { return Failures(box_ / c.name) >= 2; });
    }));
    StopWorker();  // the notes stay as they are while the test reads them
    ASSERT_TRUE(JoinWorker(10s));
    PumpPending(hwnd_);
    for (const Case& c : cases) {
        SCOPED_TRACE(fs::path(c.name).string());
        const std::wstring note = std::wstring(c.reason) + L" (" + std::to_wstring(Failures(box_ / c.name)) +
                                  L"번 시도)";
        EXPECT_EQ(RowTooltip(box_ / c.name), (box_ / c.name).native() + L"\n" + note);
        EXPECT_NE(MarkPixel(RowOf(box_ / c.name)), unmarked) << "no warning mark";
        const AccessiblePtr list = AccessibleOf(List());
        ASSERT_TRUE(list);
        EXPECT_EQ(Read(*list, RowOf(box_ / c.name) + 1, true), note);
    }

    holder.Close();
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(PumpUntil(hwnd_, [&] { return RowOf(box_ / L"locked.txt") < 0; }));
    EXPECT_TRUE(fs::exists(box_ / L"locked.txt.z8x"));
}

TEST_F(QueueDialog, DeleteOnTheFileInHandStopsItsPassAndTheRunGoesOn) {
    constexpr std::uint64_t kSize = 20ull * SCRAMBLE_BLOCK_SIZE;
    const fs::path big = box_ / L"a-큰 파일.bin";
    MakeLargeFile(big, kSize);
    WriteFile(box_ / L"b.txt", PatternBytes(100));
    Drop({big, box_ / L"b.txt"});
    PressStart();
    ASSERT_TRUE(InHand(21));

    ::SendMessageW(List(), LB_SETCURSEL, static_cast<WPARAM>(RowOf(big)), 0);
    ::SendMessageW(List(), WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_TRUE(PumpUntil(hwnd_, [] { return !g_hWorkerThread.IsActive(); }));
    PumpPending(hwnd_);
    EXPECT_EQ(::SendMessageW(List(), LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(ListFolder(box_.root()), (std::vector<std::string>{"a-큰 파일.bin", "b.txt", "b.txt.z8x"}));
    EXPECT_EQ(fs::file_size(big), kSize);
    EXPECT_TRUE(::IsWindow(hwnd_));
}

// What the commands do during a run is the shared layer's (tests/app) and
// the worker's (tests/batch); here, that the menu shows them and reaches them.
TEST_F(QueueDialog, TheMenuShowsTheSharedItemsAndActsOnTheEntryOfItsRow) {
    Drop({box_ / L"b.txt", box_ / L"c-missing.txt", box_ / L"d-missing.txt"});
    {
        const UniqueMenu menu = dlg_->CreateListMenu(-1);  // over no row
        ASSERT_EQ(::GetMenuItemCount(menu.get()), 7);
        EXPECT_EQ(MenuText(menu.get(), ID_LIST_ADD_FILES), L"파일 추가…\tCtrl+O");
        EXPECT_EQ(MenuText(menu.get(), ID_LIST_ADD_FOLDER), L"폴더 추가…\tCtrl+Shift+O");
        EXPECT_EQ(MenuText(menu.get(), ID_LIST_REMOVE), L"목록에서 제거");
        EXPECT_EQ(MenuText(menu.get(), ID_LIST_CLEAR), L"목록 비우기");
        for (const UINT separator : {2u, 5u}) {
            EXPECT_EQ(::GetMenuState(menu.get(), separator, MF_BYPOSITION) & MF_SEPARATOR,
                      static_cast<UINT>(MF_SEPARATOR));
        }
        EXPECT_EQ(MenuText(menu.get(), ID_LIST_OPEN), L"파일 위치 열기");
        EXPECT_FALSE(MenuEnabled(menu.get(), ID_LIST_REMOVE));
        EXPECT_FALSE(MenuEnabled(menu.get(), ID_LIST_OPEN));
        EXPECT_TRUE(MenuEnabled(menu.get(), ID_LIST_CLEAR));
    }
    const int row = RowOf(box_ / L"d-missing.txt");
    const UniqueMenu menu = dlg_->CreateListMenu(row);
    EXPECT_TRUE(MenuEnabled(menu.get(), ID_LIST_REMOVE));
    const auto target = dlg_->TargetAt(row);
    Drop({box_ / L"a-dropped.txt"});  // every row moves while the menu is open
    dlg_->RunListCommand(ID_LIST_REMOVE, target);
    PumpPending(hwnd_);
    EXPECT_EQ(g_listFiles.Snapshot(), (std::vector<Text>{(box_ / L"a-dropped.txt").native(), (box_ / L"b.txt").native(),
                                                         (box_ / L"c-missing.txt").native()}));

    dlg_->RunListCommand(ID_LIST_CLEAR, dlg_->TargetAt(0));
    PumpPending(hwnd_);
    EXPECT_EQ(::SendMessageW(List(), LB_GETCOUNT, 0, 0), 0);
}

TEST_F(QueueDialog, OpenFileLocationIsGivenTheFullPathOfTheRow) {
    Drop({box_ / L"사진" / L"바다.jpg", box_ / L"other.txt"});
    std::vector<std::wstring> opened;
    dlg_->SetLocationOpener([&](const std::wstring& path) { opened.push_back(path); });
    dlg_->RunListCommand(ID_LIST_OPEN, dlg_->TargetAt(RowOf(box_ / L"사진" / L"바다.jpg")));
    EXPECT_EQ(opened, std::vector<std::wstring>{(box_ / L"사진" / L"바다.jpg").native()});
}

TEST_F(QueueDialog, ALongStatusIsShortenedInTheMiddleAndWholeInTheTooltip) {
    fs::path deep = box_.root();
    for (int i = 0; i < 12; ++i) deep /= L"아주 긴 폴더 이름 " + std::to_wstring(i);
    const fs::path file = deep / L"보고서.docx";
    g_staticStatus.SetWindowText(StatusText(file));
    PumpPending(hwnd_);
    const HWND status = Item(IDC_STATUS);
    EXPECT_EQ(WindowText(status), StatusText(file));  // the control keeps the whole text
    const std::wstring shown = ShownStatusText(status);
    EXPECT_TRUE(shown.ends_with(L"\\보고서.docx파일 진행중")) << fs::path(shown).string();
    EXPECT_NE(shown.find(L'…'), std::wstring::npos);
    EXPECT_EQ(dlg_->TooltipFor(status, {5, 5}), StatusText(file));

    const fs::path shortPath = L"C:\\자료\\a.txt";
    g_staticStatus.SetWindowText(StatusText(shortPath));
    PumpPending(hwnd_);
    EXPECT_EQ(ShownStatusText(status), StatusText(shortPath));
    EXPECT_EQ(dlg_->TooltipFor(status, {5, 5}), L"");
}

TEST_F(QueueDialog, TheTaskbarButtonFollowsTheRunAndPausesWhenOnlyFailuresAreLeft) {
    std::vector<TaskbarCall> calls;
    ASSERT_NO_FATAL_FAILURE(
        OpenDialog([&](CZ8X33Dlg& d) { d.SetTaskbarSink(std::make_unique<RecordingTaskbar>(calls)); }));
    WriteFile(box_ / L"a.txt", PatternBytes(10));
    WriteFile(box_ / L"c.txt", PatternBytes(10));
    Drop({box_ / L"a.txt", box_ / L"b-missing.txt", box_ / L"c.txt"});
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    const TaskbarCall paused{TBPF_PAUSED, 2, 3};
    ASSERT_TRUE(PumpUntil(hwnd_, [&] { return !calls.empty() && calls.back() == paused; }));
    StopWorker();
    ASSERT_TRUE(JoinWorker(10s));
    const TaskbarCall cleared{TBPF_NOPROGRESS, 0, 0};
    ASSERT_TRUE(PumpUntil(hwnd_, [&] { return calls.back() == cleared; }));

    // Changes in a burst may be drawn as one: the calls follow the run's order.
    const std::vector<TaskbarCall> run{cleared, {TBPF_NORMAL, 0, 3}, {TBPF_NORMAL, 1, 3}, paused, cleared};
    EXPECT_TRUE(FollowsInOrder(calls, run));
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[calls.size() - 2], paused);
}

TEST_F(QueueDialog, AScreenReaderNamesTheListAndTheBar) {
    const AccessiblePtr list = AccessibleOf(List());
    const AccessiblePtr bar = AccessibleOf(Item(IDC_PROGRESS));
    ASSERT_TRUE(list);
    ASSERT_TRUE(bar);
    EXPECT_EQ(Read(*list, CHILDID_SELF, false), L"파일 목록");
    EXPECT_EQ(Read(*bar, CHILDID_SELF, false), L"진행률");
}

TEST_F(QueueDialog, OpensCentredOnTheScreenThatHoldsThePointer) {
    POINT pointer{};
    ::GetCursorPos(&pointer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor));
    RECT frame{};
    ::GetWindowRect(hwnd_, &frame);
    const RECT& work = monitor.rcWork;
    EXPECT_NEAR(frame.left - work.left, work.right - frame.right, 1);
    EXPECT_NEAR(frame.top - work.top, work.bottom - frame.bottom, 1);
}

TEST_F(QueueDialog, TheSystemsWaysToEndTheWindowAreAClose) {
    const struct {
        const char* name;
        void (*ask)(HWND dialog);
    } cases[] = {
        {"WM_CLOSE", [](HWND d) { ::SendMessageW(d, WM_CLOSE, 0, 0); }},
        {"the session ends",
         [](HWND d) {
             EXPECT_EQ(::SendMessageW(d, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
             // Answered only once the file in hand has been left.
             EXPECT_FALSE(g_hWorkerThread.IsActive());
             ::SendMessageW(d, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(OpenDialog());
        Sandbox box;
        const fs::path big = box / L"large.bin";
        constexpr std::uint64_t kSize = 20ull * SCRAMBLE_BLOCK_SIZE;
        MakeLargeFile(big, kSize);
        g_listFiles.ResetContent();
        Drop({big});
        PressStart();
        ASSERT_TRUE(InHand(21));

        c.ask(hwnd_);
        ASSERT_TRUE(PumpUntil(hwnd_, [&] { return !::IsWindow(hwnd_); }));
        EXPECT_EQ(dlg_->GetResult(), IDCANCEL);
        EXPECT_TRUE(JoinWorker(kWorkerJoinBound));
        EXPECT_EQ(ListFolder(box.root()), std::vector<std::string>{"large.bin"});
        EXPECT_EQ(fs::file_size(big), kSize);
        EXPECT_EQ(g_listFiles.GetCount(), 1);  // stopped, not done
    }
}

}  // namespace
