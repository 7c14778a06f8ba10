#pragma once
// The program's one window: the queue, the file in hand, its progress, the
// elapsed time of the run, and Start and Close. Entries that failed show why
// (a warning mark, a tooltip, an accessible description); Delete and the
// list's context menu fix the queue; the run shows on the taskbar button.
//
// What the window does is decided in app/main_dialog_presenter.h; the handlers
// here turn window messages into its calls and its answers into controls.
//
// Threads: constructed, run and destroyed on the UI thread; every handler runs
// there too. The worker reaches the window only through the shared controls.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/win32/windows_api.h"

#include "app/hand_over_receiver.h"
#include "app/main_dialog_presenter.h"
#include "app/window_keys.h"
#include "controls/list_box.h"
#include "resource.h"
#include "ui/win32/dialog_ex.h"
#include "ui/win32/list_menu_win32.h"
#include "ui/win32/taskbar_progress.h"
#include "ui/win32/tray_balloon.h"
#include "ui/win32/unique_handle.h"
#include "ui/win32/window_fit.h"

// The one-second tick that counts a run's elapsed time.
inline constexpr UINT_PTR kElapsedTimerId = 0;
inline constexpr UINT kElapsedTimerPeriodMs = 1000;
// A later start's files, queued once its last frame is answered.
inline constexpr UINT_PTR kHandOverTimerId = 1;
// The run begun once the window is open (--start).
inline constexpr UINT_PTR kStartTimerId = 2;
// Posted from the worker's or a walk's thread: MainDialogPresenter::OnNotice.
inline constexpr UINT kNoticeMessage = WM_APP + 0x34;

class ListBoxView;

class CZ8X33Dlg : public CDialogEx, private MainDialogWindow {
public:
    explicit CZ8X33Dlg(HWND parent = nullptr);
    ~CZ8X33Dlg() override;

    // Before the window opens: where the run's progress goes (the taskbar by default).
    void SetTaskbarSink(std::unique_ptr<TaskbarSink> sink) { m_taskbarSink = std::move(sink); }
    // What the menu's open-location item calls; Explorer by default.
    void SetLocationOpener(std::function<void(const std::wstring&)> opener) {
        m_presenter.SetLocationOpener(std::move(opener));
    }

    // The entry a row of the list shows, as the menu and Delete take it.
    ListTarget TargetAt(int row) const;
    // The context menu for a row (-1 for none), and what its commands do.
    UniqueMenu CreateListMenu(int row) const;
    void RunListCommand(UINT command, const ListTarget& target);
    // What the tooltip over `control` says with the pointer at `clientPoint`.
    std::wstring TooltipFor(HWND control, POINT clientPoint) const;

    // Before the window opens: later starts of the program hand their files to it.
    void ReceiveHandOvers() { m_bReceiveHandOvers = true; }
    // Before the window opens: the run begins once it is open (--start).
    void StartOnceOpen() { m_bStartOnceOpen = true; }
    // Queues full paths exactly as a drop does (files given on the command
    // line, or handed over by a later start).
    void AddPaths(const std::vector<std::wstring>& paths);
    // Shows the window in front of the others, restored if minimised.
    void BringToFront() override;

protected:
    MessageMap GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnDropFiles(HDROP hDropInfo);
    void OnBnClickedStart();
    void OnBnClickedCancel();
    void OnTimer(UINT_PTR nIDEvent);
    void OnDrawItem(int nIDCtl, const DRAWITEMSTRUCT& item);
    bool OnContextMenu(HWND clicked, POINT screen);
    void OnNotify(NMHDR* header);
    void OnClose();
    void OnQueryEndSession();
    void OnEndSession(bool ending);
    bool OnCopyData(WPARAM deadline, const COPYDATASTRUCT& data);
    void OnSize() { m_fit.OnSize(); }
    void OnGetMinMaxInfo(MINMAXINFO& info) { m_fit.OnGetMinMaxInfo(info); }
    void OnDpiChanged(UINT dpi, const RECT& suggested) { m_fit.OnDpiChanged(dpi, suggested); }
    void OnViewRefreshed(int id) override;
    void OnHandlerFailed(bool outOfMemory) noexcept override;

    void CloseWindow() override;
    bool PostNotice() override;
    void OnNotice() { m_presenter.OnNotice(); }
    bool IsActive() const override;
    void Notify(const std::wstring& text) override;
    void Announce(const std::wstring& text) override;
    std::vector<std::wstring> ChoosePaths(Choose what) override;
    std::vector<ClipboardFormat> ClipboardFiles() const override;
    std::optional<CListBox::Entry> EntryAt(int row) const;
    // The row with the list's focus rectangle (selected or not); -1 for none.
    int FocusedRow() const;
    std::optional<CListBox::Entry> FocusedEntry() const;
    // The window's keys (app/window_keys.h) pressed on `from`; false: not one.
    bool OnKey(HWND from, WPARAM key);
    void OnWindowKey(KeyAction action);
    void OnOK() override;
    void RemoveFocusedEntry();
    // Notes the focused row's entry and failures; `tell`: a new note on the
    // same entry is told to a screen reader as its description changing.
    void TrackFocusedNotes(bool tell);
    std::wstring StatusLine(const std::wstring& status) const;
    void ShowStatusLine();
    const ListBoxView* ListView() const;
    // The row of `list` at a point of its client area; -1 for none.
    static int ListRowAt(HWND list, POINT client);
    // The buttons and the list take the window's keys (z8x33dlg_keyboard.cpp).
    void SubclassFocusStops();
    static LRESULT CALLBACK ListSubclassProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR self);
    static LRESULT CALLBACK ButtonSubclassProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                               DWORD_PTR self);

    static const MessageMapEntry kMessageMap[];

    UniqueIcon m_hIcon;       // title bar, taskbar, minimised window
    UniqueIcon m_hSmallIcon;  // title bar at small-icon size
    std::unique_ptr<TaskbarSink> m_taskbarSink;
    MainDialogPresenter m_presenter;
    HWND m_hToolTip = nullptr;  // owned by the dialog's window
    std::wstring m_tipText;     // what the tooltip shows now
    int m_tipRow = -1;          // the list row it is about
    bool m_bReceiveHandOvers = false;
    bool m_bStartOnceOpen = false;
    std::unique_ptr<TrayBalloon> m_balloon;  // once a run's end was told
    HandOverReceiver m_handOvers;            // later starts' frames, and their files until the answer has gone
    WindowFit m_fit;
    std::atomic<HWND> m_noticeWindow{nullptr};  // where PostNotice posts, from any thread
    CListBox::RowKey m_focusedNotes;            // the focused row's entry and failures, as last told
};
