#include "ui/win32/z8x33dlg.h"

#include <iterator>
#include <utility>

#include "app/notice_texts.h"
#include "app/row_look.h"
#include "app/window_texts.h"
#include "controls/shared_controls.h"
#include "i18n/translate.h"
#include "ui/win32/accessible_name.h"
#include "ui/win32/desktop_files.h"
#include "ui/win32/dialog_window.h"
#include "ui/win32/drop_files.h"
#include "ui/win32/file_location.h"
#include "ui/win32/list_menu_win32.h"
#include "ui/win32/owner_draw.h"
#include "ui/win32/paint_dc.h"
#include "ui/win32/screen_reader.h"
#include "ui/win32/single_instance.h"
#include "ui/win32/status_line_view.h"

int CZ8X33Dlg::ListRowAt(HWND list, POINT client) {
    const LRESULT hit = ::SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
    return HIWORD(hit) != 0 ? -1 : static_cast<int>(LOWORD(hit));
}

const MessageMapEntry CZ8X33Dlg::kMessageMap[] = {
    OnWmPaint<&CZ8X33Dlg::OnPaint>(),
    OnWmQueryDragIcon<&CZ8X33Dlg::OnQueryDragIcon>(),
    OnWmDropFiles<&CZ8X33Dlg::OnDropFiles>(),
    OnBnClicked<IDC_START, &CZ8X33Dlg::OnBnClickedStart>(),
    OnBnClicked<IDCANCEL, &CZ8X33Dlg::OnBnClickedCancel>(),
    OnWmTimer<&CZ8X33Dlg::OnTimer>(),
    OnWmDrawItem<&CZ8X33Dlg::OnDrawItem>(),
    OnWmContextMenu<&CZ8X33Dlg::OnContextMenu>(),
    OnWmNotify<&CZ8X33Dlg::OnNotify>(),
    OnWmClose<&CZ8X33Dlg::OnClose>(),
    OnWmQueryEndSession<&CZ8X33Dlg::OnQueryEndSession>(),
    OnWmEndSession<&CZ8X33Dlg::OnEndSession>(),
    OnWmCopyData<&CZ8X33Dlg::OnCopyData>(),
    OnWmSize<&CZ8X33Dlg::OnSize>(),
    OnWmGetMinMaxInfo<&CZ8X33Dlg::OnGetMinMaxInfo>(),
    OnWmDpiChanged<&CZ8X33Dlg::OnDpiChanged>(),
    OnAppMessage<kNoticeMessage, &CZ8X33Dlg::OnNotice>(),
};

CZ8X33Dlg::CZ8X33Dlg(HWND parent)
    : CDialogEx(IDD_Z8X33_DIALOG, parent),
      m_hIcon(LoadAppIcon(SM_CXICON, SM_CYICON)),
      m_hSmallIcon(LoadAppIcon(SM_CXSMICON, SM_CYSMICON)),
      m_presenter(*this, g_listFiles.Queue(), OpenFileLocation),
      m_handOvers([this](const std::vector<std::wstring>& paths, bool start) { m_presenter.HandOver(paths, start); }) {}

// The window uses the icons until it is gone, so it goes before they do.
CZ8X33Dlg::~CZ8X33Dlg() {
    m_noticeWindow = nullptr;
    m_balloon.reset();
    if (HWND window = GetSafeHwnd()) ::DestroyWindow(window);
}

MessageMap CZ8X33Dlg::GetMessageMap() const { return kMessageMap; }

void CZ8X33Dlg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE_LIST, g_listFiles);
    DDX_Control(pDX, IDC_PROGRESS, g_progressFile);
    // DDX_Control's view, which also tells the focused entry's reason (app/focused_row.h).
    pDX->Bind(std::make_unique<StatusLineView>(g_staticStatus, pDX->DialogWindow(), IDC_STATUS,
                                               [this](const std::wstring& status) { return StatusLine(status); }));
    DDX_Control(pDX, IDC_ELAPSED, g_staticElapsed);
    // Not a control of the template: the run on the taskbar button.
    auto sink = m_taskbarSink ? std::move(m_taskbarSink) : MakeTaskbarList(pDX->DialogWindow());
    pDX->Bind(std::make_unique<TaskbarView>(g_runProgress, pDX->DialogWindow(), std::move(sink)));
}

BOOL CZ8X33Dlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetIcon(m_hIcon.get(), true);
    SetIcon(m_hSmallIcon.get(), false);
    ::DragAcceptFiles(m_hWnd, TRUE);
    TranslateTemplateTexts(m_hWnd);
    ::SetTimer(m_hWnd, kElapsedTimerId, kElapsedTimerPeriodMs, nullptr);
    if (m_bReceiveHandOvers) SingleInstance::MarkAsReceiver(m_hWnd);
    // A notice given before the window was there was not posted: the run is looked at once now.
    m_noticeWindow = m_hWnd;
    ::PostMessageW(m_hWnd, kNoticeMessage, 0, 0);
    // As a press on 시작: after the window is up.
    if (m_bStartOnceOpen) ::SetTimer(m_hWnd, kStartTimerId, 0, nullptr);

    const HWND list = ::GetDlgItem(m_hWnd, IDC_FILE_LIST);
    FitRowsToFont(list);
    SubclassFocusStops();
    SetAccessibleName(
        list, TextFromUtf8(Tr(kListAccessibleNameUtf8)),
        [this](long child) {
            const auto entry = EntryAt(static_cast<int>(child) - 1);
            return entry ? RowLookOf(*entry).description : std::wstring();
        },
        // The list keeps no text (LBS_NODATA): a row reads as its full path.
        [this](long child) {
            const auto entry = EntryAt(static_cast<int>(child) - 1);
            return entry ? entry->text : std::wstring();
        });
    SetAccessibleName(::GetDlgItem(m_hWnd, IDC_PROGRESS), TextFromUtf8(Tr(kProgressAccessibleNameUtf8)));
    m_hToolTip = CreateTooltipsFor(m_hWnd, {IDC_FILE_LIST, IDC_STATUS});
    m_fit.Start(m_hWnd);
    CentreOnPointerScreen(m_hWnd);
    return TRUE;  // the focus goes to the first tab stop, Close
}

void CZ8X33Dlg::OnPaint() {
    if (!IsIconic()) {
        CDialogEx::OnPaint();
        return;
    }
    const CPaintDC dc(m_hWnd);
    PaintMinimisedIcon(m_hWnd, dc.GetSafeHdc(), m_hIcon.get());
}

HCURSOR CZ8X33Dlg::OnQueryDragIcon() { return m_hIcon.get(); }

// Folders, duplicates and paths already queued go in like any other path: the
// worker decides what it can do with them.
void CZ8X33Dlg::OnDropFiles(HDROP hDropInfo) {
    const UniqueDrop drop(hDropInfo);
    AddPaths(DroppedPaths(drop.get()));
}

void CZ8X33Dlg::AddPaths(const std::vector<std::wstring>& paths) { m_presenter.Queue(paths); }

void CZ8X33Dlg::BringToFront() {
    if (IsIconic()) ::ShowWindow(m_hWnd, SW_RESTORE);
    ::SetForegroundWindow(m_hWnd);
}

// A later start's frames (app/hand_over_receiver.h): the last is answered by
// this message's result, and its files queued once that answer has gone.
bool CZ8X33Dlg::OnCopyData(WPARAM deadline, const COPYDATASTRUCT& data) {
    auto frame = FrameOf(data);
    if (!frame) return false;
    // Its start has given up: taking the files now would queue what it said was not taken.
    if (!SenderStillWaits(deadline)) {
        m_handOvers.Forget();
        return false;
    }
    if (m_handOvers.Take(std::move(*frame)) == HandOverReceiver::Reply::Answer) {
        ::SetTimer(m_hWnd, kHandOverTimerId, 0, nullptr);
    }
    return true;
}

void CZ8X33Dlg::OnBnClickedStart() { m_presenter.Start(); }

void CZ8X33Dlg::OnBnClickedCancel() { m_presenter.Close(); }

// A menu or a chooser open over the window runs a loop of its own: it goes
// first, or the window would wait for the user to close it.
void CZ8X33Dlg::CloseWindow() {
    CloseOwnedWindows(m_hWnd, m_hToolTip);
    CDialogEx::OnCancel();
}

// Any thread: a posted message, as the views' refreshes reach this thread.
bool CZ8X33Dlg::PostNotice() {
    const HWND window = m_noticeWindow.load();
    return window != nullptr && ::PostMessageW(window, kNoticeMessage, 0, 0) != 0;
}

bool CZ8X33Dlg::IsActive() const { return m_hWnd != nullptr && ::GetForegroundWindow() == m_hWnd; }

void CZ8X33Dlg::Notify(const std::wstring& text) {
    if (m_hWnd == nullptr) return;
    if (!m_balloon) m_balloon = std::make_unique<TrayBalloon>(m_hWnd, m_hSmallIcon.get());
    m_balloon->Show(L"Z8X33", text);
}

void CZ8X33Dlg::Announce(const std::wstring& text) { AnnounceNow(::GetDlgItem(m_hWnd, IDC_STATUS), text); }

std::vector<std::wstring> CZ8X33Dlg::ChoosePaths(Choose what) { return ChoosePathsWith(m_hWnd, what); }

std::vector<ClipboardFormat> CZ8X33Dlg::ClipboardFiles() const { return ClipboardFileFormats(m_hWnd); }

void CZ8X33Dlg::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
        case kElapsedTimerId: m_presenter.Tick(); return;
        case kHandOverTimerId: m_handOvers.Heard(); break;
        case kStartTimerId: m_presenter.Start(); break;
        default: return;
    }
    ::KillTimer(m_hWnd, nIDEvent);
}

const ListBoxView* CZ8X33Dlg::ListView() const { return dynamic_cast<const ListBoxView*>(FindView(IDC_FILE_LIST)); }

std::optional<CListBox::Entry> CZ8X33Dlg::EntryAt(int row) const {
    const ListBoxView* view = ListView();
    const CListBox::Entry* entry = view ? view->EntryAt(row) : nullptr;
    if (!entry) return std::nullopt;
    return *entry;
}

ListTarget CZ8X33Dlg::TargetAt(int row) const { return TargetOf(EntryAt(row)); }

void CZ8X33Dlg::OnDrawItem(int nIDCtl, const DRAWITEMSTRUCT& item) {
    if (nIDCtl == IDC_STATUS) {
        DrawStatusLabel(item);
    } else if (nIDCtl == IDC_FILE_LIST) {
        const ListBoxView* view = ListView();
        DrawListRow(item, view ? view->EntryAt(static_cast<int>(item.itemID)) : nullptr);
    }
}

UniqueMenu CZ8X33Dlg::CreateListMenu(int row) const { return MenuOfList(m_presenter.MenuFor(EntryAt(row))); }

void CZ8X33Dlg::RunListCommand(UINT command, const ListTarget& target) {
    for (ListCommand known : {ListCommand::AddFiles, ListCommand::AddFolder, ListCommand::Remove, ListCommand::Clear,
                              ListCommand::OpenLocation}) {
        if (command == MenuIdOf(known)) m_presenter.Run(known, target);
    }
}

bool CZ8X33Dlg::OnContextMenu(HWND clicked, POINT screen) {
    const HWND list = ::GetDlgItem(m_hWnd, IDC_FILE_LIST);
    if (clicked != list) return false;
    int row = -1;
    if (screen.x == -1 && screen.y == -1) {  // from the keyboard: the focused row
        row = FocusedRow();
        RECT box{};
        if (row < 0 ||
            ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&box)) == LB_ERR) {
            ::GetClientRect(list, &box);
        }
        screen = {box.left, box.bottom};
        ::ClientToScreen(list, &screen);
    } else {
        POINT client = screen;
        ::ScreenToClient(list, &client);
        row = ListRowAt(list, client);
    }
    // Held before the menu's own message loop, in which the list may change.
    const ListTarget target = TargetAt(row);
    const UniqueMenu menu = CreateListMenu(row);
    if (!menu) return true;
    const UINT command = static_cast<UINT>(
        ::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr));
    RunListCommand(command, target);
    return true;
}

std::wstring CZ8X33Dlg::TooltipFor(HWND control, POINT clientPoint) const {
    if (control == ::GetDlgItem(m_hWnd, IDC_STATUS)) {
        // What the label shows (a focused entry's reason, say), whole.
        std::wstring whole(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
        whole.resize(static_cast<std::size_t>(::GetWindowTextW(control, whole.data(), static_cast<int>(whole.size()))));
        return StatusTooltip(whole, ShownStatusText(control));
    }
    const auto entry = EntryAt(ListRowAt(control, clientPoint));
    return entry ? RowLookOf(*entry).tooltip : std::wstring();
}

void CZ8X33Dlg::OnNotify(NMHDR* header) {
    if (header->code != TTN_GETDISPINFOW || header->hwndFrom != m_hToolTip) return;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    const auto control = reinterpret_cast<HWND>(header->idFrom);
    POINT at{};
    ::GetCursorPos(&at);
    ::ScreenToClient(control, &at);
    m_tipText = TooltipFor(control, at);
    info->lpszText = m_tipText.data();
}

void CZ8X33Dlg::OnClose() { OnBnClickedCancel(); }

// The session may end right after this answer: stop and wait (bounded) now,
// so the file in hand leaves nothing behind whatever comes next.
void CZ8X33Dlg::OnQueryEndSession() {
    m_presenter.LeaveFileInHand();
    ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, TRUE);  // the session may end
}

void CZ8X33Dlg::OnEndSession(bool ending) {
    if (!ending) return;
    OnBnClickedCancel();
    m_presenter.LeaveFileInHand();
}

void CZ8X33Dlg::OnHandlerFailed(bool outOfMemory) noexcept {
    try {
        g_staticStatus.SetWindowText(HandlerFailedText(outOfMemory));
    } catch (...) {
        // Not even the words: the line keeps what it showed.
    }
}
