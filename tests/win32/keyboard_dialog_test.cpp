// The Windows window without a mouse, driven by its keys as the dialog
// manager delivers them (posted key messages, the modifiers in the thread's
// keyboard state): the system's chooser and a copy in Explorer queued as a
// drop is; the list's Delete, Shift+F10, Menu and Enter; the run's end and a
// failing row's reason told to a screen reader; the window at any size.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/window_layout.h"
#include "batch/scramble_file.h"
#include "dialog_fixture.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
using namespace win32_testing;

// Runs `act` once on the first window for which `find` gives one, from a
// timer of this thread: inside whatever modal loop the key started.
class WhenUp {
public:
    WhenUp(std::function<HWND()> find, std::function<void(HWND)> act) : find_(std::move(find)), act_(std::move(act)) {
        current_ = this;
        timer_ = ::SetTimer(nullptr, 0, 20, &WhenUp::Tick);
    }
    ~WhenUp() {
        ::KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    WhenUp(const WhenUp&) = delete;
    WhenUp& operator=(const WhenUp&) = delete;
    bool Done() const { return done_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        WhenUp* self = current_;
        if (self == nullptr || self->done_) return;
        if (HWND found = self->find_()) {
            self->done_ = true;
            self->act_(found);
        }
    }
    static inline WhenUp* current_ = nullptr;
    std::function<HWND()> find_;
    std::function<void(HWND)> act_;
    UINT_PTR timer_ = 0;
    bool done_ = false;
};

// A visible window of this thread owned by `owner` (the chooser), or of the
// menu class (a popup menu).
HWND OwnedWindow(HWND owner, const wchar_t* className = nullptr) {
    struct Search {
        HWND owner;
        const wchar_t* className;
        HWND found;
    } search{owner, className, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            if (!::IsWindowVisible(window)) return TRUE;
            if (s.className ? ClassName(window) == s.className
                            : ::GetWindow(window, GW_OWNER) == s.owner && ClassName(window) == L"#32770") {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The chooser's name box (IFileOpenDialog's "File name:"), typed into as a
// user would, then its default button.
void TypeIntoChooser(HWND chooser, const std::wstring& typed) {
    constexpr int kFileNameBox = 1152;  // edt1 of the common dialogs, 0x480
    HWND box = ::GetDlgItem(chooser, kFileNameBox);
    ASSERT_NE(box, nullptr);
    ::SetWindowTextW(box, typed.c_str());
    ::PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(chooser, IDOK)));
}

std::wstring Quoted(const std::vector<fs::path>& paths) {
    std::wstring typed;
    for (const auto& path : paths) typed += L"\"" + path.native() + L"\" ";
    return typed;
}

// Accessibility events of this process as a screen reader gets them.
class WinEvents {
public:
    struct Event {
        DWORD event;
        HWND window;
        LONG object, child;
    };
    WinEvents() {
        seen_ = &events;
        hook_ = ::SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr, &WinEvents::On,
                                  ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~WinEvents() {
        if (hook_) ::UnhookWinEvent(hook_);
        seen_ = nullptr;
    }
    WinEvents(const WinEvents&) = delete;
    WinEvents& operator=(const WinEvents&) = delete;
    bool Hooked() const { return hook_ != nullptr; }
    bool Saw(DWORD event, HWND window, LONG child = CHILDID_SELF) const {
        return std::any_of(events.begin(), events.end(), [&](const Event& e) {
            return e.event == event && e.window == window && e.object == OBJID_CLIENT && e.child == child;
        });
    }
    std::vector<Event> events;

private:
    static void CALLBACK On(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
        if (seen_) seen_->push_back({event, window, object, child});
    }
    static inline std::vector<Event>* seen_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
};

class KeyboardDialog : public DialogFixture {
protected:
    HWND List() const { return Item(IDC_FILE_LIST); }
    void Focus(HWND control) { ::SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE); }
    // A key pressed on `target` as the keyboard would: the modifiers held in
    // the thread's keyboard state while the message is handled.
    void Press(HWND target, UINT key, bool ctrl = false, bool shift = false, UINT message = WM_KEYDOWN) {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        BYTE held[256];
        std::copy(std::begin(keys), std::end(keys), std::begin(held));
        held[VK_CONTROL] = ctrl ? 0x80 : 0;
        held[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(held);
        ::PostMessageW(target, message, key, 0);
        PumpPending(hwnd_);
        ::SetKeyboardState(keys);
    }
};

// Ctrl+O from any focus stop: the chosen files go in as a drop's (sorted).
TEST_F(KeyboardDialog, CtrlOChoosesFilesAndQueuesThemAsADropDoes) {
    for (const wchar_t* name : {L"c.txt", L"a.txt", L"보고서.txt"}) WriteFile(box_ / name, PatternBytes(10));
    Drop({box_ / L"c.txt", box_ / L"보고서.txt"});
    const std::vector<Text> dropped = g_listFiles.Snapshot();
    g_listFiles.ResetContent();
    PumpPending(hwnd_);

    WhenUp up([&] { return OwnedWindow(hwnd_); },
              [&](HWND chooser) {
                  TypeIntoChooser(chooser, Quoted({box_ / L"보고서.txt", box_ / L"c.txt"}));
              });
    Focus(Item(IDCANCEL));
    Press(Item(IDCANCEL), 'O', true);
    ASSERT_TRUE(PumpUntil(
        hwnd_, [] { return g_listFiles.GetCount() == 2; }, std::chrono::seconds(20)));
    EXPECT_EQ(g_listFiles.Snapshot(), dropped);
    EXPECT_TRUE(::IsWindow(hwnd_));

    // From the list too; a cancelled chooser adds nothing.
    WhenUp cancel([&] { return OwnedWindow(hwnd_); }, [](HWND chooser) { ::PostMessageW(chooser, WM_CLOSE, 0, 0); });
    Focus(List());
    Press(List(), 'O', true);
    ASSERT_TRUE(PumpUntil(
        hwnd_, [&] { return cancel.Done() && OwnedWindow(hwnd_) == nullptr; }, std::chrono::seconds(20)));
    PumpPending(hwnd_);
    EXPECT_EQ(g_listFiles.GetCount(), 2);
    EXPECT_TRUE(::IsWindow(hwnd_));

    // And from the list's menu, "파일 추가…".
    WhenUp menu([&] { return OwnedWindow(hwnd_); },
                [&](HWND chooser) { TypeIntoChooser(chooser, Quoted({box_ / L"a.txt"})); });
    dlg_->RunListCommand(ID_LIST_ADD_FILES, {});
    ASSERT_TRUE(PumpUntil(
        hwnd_, [] { return g_listFiles.GetCount() == 3; }, std::chrono::seconds(20)));
    const auto queued = g_listFiles.Snapshot();
    EXPECT_NE(std::find(queued.begin(), queued.end(), (box_ / L"a.txt").native()), queued.end());
}

TEST_F(KeyboardDialog, CtrlShiftOChoosesAFolderThatBecomesItsFiles) {
    fs::create_directories(box_ / L"폴더" / L"sub");
    WriteFile(box_ / L"폴더" / L"안.txt", PatternBytes(10));
    WriteFile(box_ / L"폴더" / L"sub" / L"b.txt", PatternBytes(10));
    WhenUp up([&] { return OwnedWindow(hwnd_); },
              [&](HWND chooser) { TypeIntoChooser(chooser, (box_ / L"폴더").native()); });
    Focus(Item(IDC_START));
    Press(Item(IDC_START), 'O', true, true);
    ASSERT_TRUE(PumpUntil(
        hwnd_, [] { return g_listFiles.GetCount() == 2; }, std::chrono::seconds(20)));
    EXPECT_EQ(g_listFiles.Snapshot(), (std::vector<Text>{(box_ / L"폴더" / L"sub" / L"b.txt").native(),
                                                         (box_ / L"폴더" / L"안.txt").native()}));
    EXPECT_EQ(g_bRunning.load(), 0);  // choosing started nothing
}

// A copy in Explorer: CF_HDROP on the clipboard, pasted as a drop.
TEST_F(KeyboardDialog, CtrlVAndShiftInsertPasteACopyFromExplorer) {
    const std::vector<std::wstring> copied{(box_ / L"사진" / L"b.jpg").native(), (box_ / L"a.txt").native()};
    const struct {
        const char* name;
        int focus;
        UINT key;
        bool ctrl, shift;
    } cases[] = {{"Ctrl+V in the list", IDC_FILE_LIST, 'V', true, false},
                 {"Shift+Insert on Close", IDCANCEL, VK_INSERT, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_listFiles.ResetContent();
        ASSERT_TRUE(::OpenClipboard(hwnd_));
        ::EmptyClipboard();
        UniqueGlobal block = MakeDropBlock(copied);
        ASSERT_NE(::SetClipboardData(CF_HDROP, block.get()), nullptr);
        block.release();  // the clipboard's now
        ::CloseClipboard();
        Focus(Item(c.focus));
        Press(Item(c.focus), c.key, c.ctrl, c.shift);
        EXPECT_EQ(g_listFiles.Snapshot(), (std::vector<Text>{copied[1], copied[0]}));
    }
    // Text on the clipboard is no file.
    g_listFiles.ResetContent();
    ASSERT_TRUE(::OpenClipboard(hwnd_));
    ::EmptyClipboard();
    ::CloseClipboard();
    Press(List(), 'V', true);
    EXPECT_EQ(g_listFiles.GetCount(), 0);
}

// Delete takes the focused entry, selected or not; the next (or, at the end,
// the one before) takes the focus and the selection.
TEST_F(KeyboardDialog, DeleteRemovesTheFocusedEntryAndTheNextTakesTheFocus) {
    Drop({box_ / L"a.txt", box_ / L"b.txt", box_ / L"c.txt", box_ / L"d.txt"});
    Focus(List());
    ::SendMessageW(List(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SendMessageW(List(), LB_SETCARETINDEX, 1, FALSE);  // as Tab leaves it: focused, not selected
    Press(List(), VK_DELETE);
    EXPECT_EQ(ListBoxItems(List()), (std::vector<std::wstring>{(box_ / L"a.txt").native(), (box_ / L"c.txt").native(),
                                                               (box_ / L"d.txt").native()}));
    EXPECT_EQ(::SendMessageW(List(), LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(::SendMessageW(List(), LB_GETCARETINDEX, 0, 0), 1);
    Press(List(), VK_DOWN);
    EXPECT_EQ(::SendMessageW(List(), LB_GETCURSEL, 0, 0), 2);  // d.txt
    Press(List(), VK_DELETE);                                  // the last: the one before
    EXPECT_EQ(ListBoxItems(List()),
              (std::vector<std::wstring>{(box_ / L"a.txt").native(), (box_ / L"c.txt").native()}));
    EXPECT_EQ(::SendMessageW(List(), LB_GETCURSEL, 0, 0), 1);
    Press(List(), VK_DELETE);
    Press(List(), VK_DELETE);
    EXPECT_EQ(::SendMessageW(List(), LB_GETCOUNT, 0, 0), 0);
    Press(List(), VK_DELETE);  // nothing left: nothing happens
    EXPECT_TRUE(::IsWindow(hwnd_));
}

// The menu a key opens: its enabled items and its place; then it is closed.
struct MenuSeen {
    std::vector<UINT> enabled;
    RECT box{};
};
std::unique_ptr<WhenUp> MenuWhenUp(MenuSeen& seen) {
    return std::make_unique<WhenUp>(
        [] { return OwnedWindow(nullptr, L"#32768"); },
        [&seen](HWND popup) {
            ::GetWindowRect(popup, &seen.box);
            const auto menu = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
                const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
                if (!(state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED))) {
                    seen.enabled.push_back(::GetMenuItemID(menu, i));
                }
            }
            ::EndMenu();
        });
}

TEST_F(KeyboardDialog, ShiftF10AndTheMenuKeyOpenTheMenuAtTheFocusedEntry) {
    Drop({box_ / L"a.txt", box_ / L"b.txt", box_ / L"c.txt"});
    const struct {
        const char* name;
        UINT key;
        bool shift;
        UINT message;
    } cases[] = {{"Shift+F10", VK_F10, true, WM_SYSKEYDOWN}, {"Menu", VK_APPS, false, WM_KEYDOWN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Focus(List());
        ::SendMessageW(List(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SendMessageW(List(), LB_SETCARETINDEX, 2, FALSE);
        RECT row{};
        ::SendMessageW(List(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
        ::MapWindowPoints(List(), nullptr, reinterpret_cast<POINT*>(&row), 2);
        MenuSeen seen;
        const auto up = MenuWhenUp(seen);
        Press(List(), c.key, false, c.shift, c.message);
        ASSERT_TRUE(PumpUntil(
            hwnd_, [&] { return up->Done(); }, std::chrono::seconds(10)));
        PumpPending(hwnd_);
        EXPECT_EQ(seen.enabled, (std::vector<UINT>{ID_LIST_ADD_FILES, ID_LIST_ADD_FOLDER, ID_LIST_REMOVE, ID_LIST_CLEAR,
                                                   ID_LIST_OPEN}));
        EXPECT_EQ(seen.box.left, row.left);  // at the focused row, not at the pointer
        EXPECT_EQ(seen.box.top, row.bottom);
        EXPECT_EQ(OwnedWindow(nullptr, L"#32768"), nullptr);  // one menu, closed
    }
    // On an empty list the menu still offers a way in.
    g_listFiles.ResetContent();
    PumpPending(hwnd_);
    MenuSeen empty;
    const auto up = MenuWhenUp(empty);
    Press(List(), VK_F10, false, true, WM_SYSKEYDOWN);
    ASSERT_TRUE(PumpUntil(
        hwnd_, [&] { return up->Done(); }, std::chrono::seconds(10)));
    EXPECT_EQ(empty.enabled, (std::vector<UINT>{ID_LIST_ADD_FILES, ID_LIST_ADD_FOLDER}));
}

// Enter on a row used to end the dialog (the default OK), dropping the queue.
TEST_F(KeyboardDialog, EnterInTheListKeepsTheWindowAndItsQueue) {
    Drop({box_ / L"a.txt"});
    Focus(List());
    ::SendMessageW(List(), LB_SETCURSEL, 0, 0);
    Press(List(), VK_RETURN);
    EXPECT_TRUE(::IsWindow(hwnd_));
    EXPECT_EQ(dlg_->GetResult(), 0);
    EXPECT_EQ(g_listFiles.GetCount(), 1);
    EXPECT_EQ(::GetFocus(), List());
    // Elsewhere Enter presses the focused button.
    Focus(Item(IDCANCEL));
    Press(Item(IDCANCEL), VK_RETURN);
    ASSERT_TRUE(PumpUntil(hwnd_, [&] { return !::IsWindow(hwnd_); }));
    EXPECT_EQ(dlg_->GetResult(), IDCANCEL);
}

// Enter with no default button reaches the dialog as IDOK: it closes the
// window as Close does, through the presenter, which stops the worker.
TEST_F(KeyboardDialog, EnterThatNoControlTakesIsClose) {
    Drop({box_ / L"missing.txt"});  // fails, so the run lasts
    ::SendMessageW(Item(IDC_START), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil(hwnd_, [] { return g_hWorkerThread.IsActive(); }));
    ::SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil(hwnd_, [&] { return !::IsWindow(hwnd_); }));
    EXPECT_EQ(dlg_->GetResult(), IDCANCEL);
    EXPECT_TRUE(JoinWorker(kWorkerJoinBound));  // asked to stop, it would otherwise retry for ever
    EXPECT_EQ(g_listFiles.GetCount(), 1);
}

// The run's end replaces "…파일 진행중" on the status line, and a screen
// reader hears of the new name.
TEST_F(KeyboardDialog, TheRunsEndShowsOnTheStatusLineAndIsHeard) {
    ASSERT_TRUE(::KillTimer(hwnd_, kElapsedTimerId));  // the worker's end reaches the window as a notice, not a tick
    const fs::path file = box_ / L"a.txt";
    WriteFile(file, PatternBytes(10));
    Drop({file});
    WinEvents events;
    ASSERT_TRUE(events.Hooked());
    Focus(Item(IDC_START));
    Press(Item(IDC_START), VK_SPACE);
    ::PostMessageW(Item(IDC_START), WM_KEYUP, VK_SPACE, 0);  // a button clicks when Space comes up
    ASSERT_TRUE(PumpUntil(hwnd_, [&] { return WindowText(Item(IDC_STATUS)).starts_with(L"변환을 마쳤습니다"); }));
    EXPECT_EQ(WindowText(Item(IDC_STATUS)), L"변환을 마쳤습니다: 1개 파일, 0초");
    EXPECT_EQ(WindowText(Item(IDC_ELAPSED)), L"진행시간 : 0초");
    PumpPending(hwnd_);
    EXPECT_TRUE(events.Saw(EVENT_OBJECT_NAMECHANGE, Item(IDC_STATUS)));
}

// The reason a file waits, without a pointer: on the status line while its
// row has the focus and no file is in hand; a new reason is heard as the
// row's description changing.
TEST_F(KeyboardDialog, AFocusedFailingEntrySaysWhyOnTheStatusLine) {
    Drop({box_ / L"a.txt", box_ / L"b.txt"});
    const CListBox::Entry b = *g_listFiles.GetEntry(1);
    g_listFiles.Queue().NoteFailure(b.id, L"다른 프로그램이 사용 중입니다");
    PumpPending(hwnd_);
    Focus(List());
    ::SendMessageW(List(), LB_SETCURSEL, 1, 0);
    Press(List(), VK_UP);
    EXPECT_EQ(WindowText(Item(IDC_STATUS)), L"진행상태");  // a.txt has not failed
    Press(List(), VK_DOWN);
    EXPECT_EQ(WindowText(Item(IDC_STATUS)), L"다른 프로그램이 사용 중입니다 (1번 시도)");

    WinEvents events;
    g_listFiles.Queue().NoteFailure(b.id, L"다른 프로그램이 사용 중입니다");
    PumpPending(hwnd_);
    EXPECT_EQ(WindowText(Item(IDC_STATUS)), L"다른 프로그램이 사용 중입니다 (2번 시도)");
    EXPECT_TRUE(events.Saw(EVENT_OBJECT_DESCRIPTIONCHANGE, List(), 2));  // child 2: the second row
    EXPECT_TRUE(events.Saw(EVENT_OBJECT_NAMECHANGE, Item(IDC_STATUS)));

    // The file in hand keeps the line; the list losing the focus gives it back.
    g_listFiles.Queue().HoldInHand(b.id, std::stop_source());
    g_staticStatus.SetWindowText(L"b파일 진행중");
    PumpPending(hwnd_);
    EXPECT_EQ(WindowText(Item(IDC_STATUS)), L"b파일 진행중");
    g_listFiles.Queue().ReleaseInHand();
    g_staticStatus.SetWindowText(L"진행상태");
    Focus(Item(IDCANCEL));
    PumpPending(hwnd_);
    EXPECT_EQ(WindowText(Item(IDC_STATUS)), L"진행상태");
}

// WM_CLOSE (or the session's end) while the chooser or the menu is open:
// they go with the window, which does not wait for the user.
TEST_F(KeyboardDialog, CloseEndsTheWindowWithItsChooserOrMenuOpen) {
    const struct {
        const char* name;
        UINT key;
        bool ctrl, shift;
        UINT message;
        const wchar_t* up;  // the window class that comes up; null: the chooser
    } cases[] = {{"the chooser", 'O', true, false, WM_KEYDOWN, nullptr},
                 {"the menu", VK_F10, false, true, WM_SYSKEYDOWN, L"#32768"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(OpenDialog());
        const HWND dialog = hwnd_;
        WhenUp up([&] { return c.up ? OwnedWindow(nullptr, c.up) : OwnedWindow(dialog); },
                  [dialog](HWND) { ::PostMessageW(dialog, WM_CLOSE, 0, 0); });
        Focus(List());
        Press(List(), c.key, c.ctrl, c.shift, c.message);
        ASSERT_TRUE(PumpUntil(
            hwnd_, [&] { return up.Done() && !::IsWindow(dialog); }, std::chrono::seconds(20)));
        EXPECT_EQ(dlg_->GetResult(), IDCANCEL);
        PumpPending(nullptr);
        EXPECT_EQ(OwnedWindow(nullptr, L"#32768"), nullptr);
    }
}

// At the template's size every control is where the template puts it; made
// smaller, the list gives up the room and every control stays whole and apart.
TEST_F(KeyboardDialog, TheWindowOpensAsTheTemplateAndResizesKeepingEveryControl) {
    // As the dialog manager places a control: its place and its size each mapped.
    const auto box = [&](int x, int y, int w, int h) {
        RECT r{x, y, w, h};
        ::MapDialogRect(hwnd_, &r);
        return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
    };
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    EXPECT_EQ(client.right, box(0, 0, 486, 260).right);
    EXPECT_EQ(client.bottom, box(0, 0, 486, 260).bottom);
    const auto rectOf = [&](HWND control) {
        RECT r{};
        ::GetWindowRect(control, &r);
        ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    EXPECT_TRUE(same(rectOf(Item(IDCANCEL)), box(430, 220, 50, 33)));
    EXPECT_TRUE(same(rectOf(List()), box(4, 36, 479, 182)));
    EXPECT_TRUE(same(rectOf(Item(IDC_START)), box(4, 222, 106, 33)));
    EXPECT_TRUE(same(rectOf(Item(IDC_ELAPSED)), box(361, 3, 121, 11)));
    EXPECT_TRUE(::GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_THICKFRAME);

    // As small as the user may make it.
    RECT window{};
    ::GetWindowRect(hwnd_, &window);
    ::SetWindowPos(hwnd_, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    PumpPending(hwnd_);
    ::GetClientRect(hwnd_, &client);
    EXPECT_LT(client.right, box(0, 0, 486, 260).right);
    std::vector<RECT> rects;
    for (HWND child = ::GetWindow(hwnd_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const RECT r = rectOf(child);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, client.right);
        EXPECT_LE(r.bottom, client.bottom);
        for (const RECT& other : rects) {
            RECT both{};
            EXPECT_FALSE(::IntersectRect(&both, &r, &other)) << ClassName(child).c_str();
        }
        rects.push_back(r);
    }
    EXPECT_GT(rectOf(List()).bottom - rectOf(List()).top, 0);
    // And larger: the list takes the room, Close keeps its corner.
    ::SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left + 100, window.bottom - window.top + 80,
                   SWP_NOMOVE | SWP_NOZORDER);
    PumpPending(hwnd_);
    const RECT list = box(4, 36, 479, 182), close = box(430, 220, 50, 33);
    EXPECT_EQ(rectOf(List()).right - rectOf(List()).left, list.right - list.left + 100);
    EXPECT_EQ(rectOf(List()).bottom - rectOf(List()).top, list.bottom - list.top + 80);
    EXPECT_EQ(rectOf(Item(IDCANCEL)).left, close.left + 100);
    EXPECT_EQ(rectOf(Item(IDCANCEL)).top, close.top + 80);
}

}  // namespace
