// CZ8X33Dlg's keyboard: the window's keys on its three focus stops (the
// buttons and the list, subclassed), Delete and the menu at the focused row,
// and what the status line and a screen reader are told of that row.

#include "ui/win32/z8x33dlg.h"

#include "app/focused_row.h"
#include "controls/shared_controls.h"
#include "ui/win32/screen_reader.h"
#include "ui/win32/window_keys_win32.h"

namespace {

constexpr UINT_PTR kListSubclassId = 1;
constexpr UINT_PTR kButtonSubclassId = 2;

}  // namespace

void CZ8X33Dlg::SubclassFocusStops() {
    ::SetWindowSubclass(::GetDlgItem(m_hWnd, IDC_FILE_LIST), ListSubclassProc, kListSubclassId,
                        reinterpret_cast<DWORD_PTR>(this));
    for (int id : {IDCANCEL, IDC_START}) {
        ::SetWindowSubclass(::GetDlgItem(m_hWnd, id), ButtonSubclassProc, kButtonSubclassId,
                            reinterpret_cast<DWORD_PTR>(this));
    }
}

int CZ8X33Dlg::FocusedRow() const {
    const HWND list = ::GetDlgItem(m_hWnd, IDC_FILE_LIST);
    if (::SendMessageW(list, LB_GETCOUNT, 0, 0) <= 0) return -1;
    return static_cast<int>(::SendMessageW(list, LB_GETCARETINDEX, 0, 0));
}

std::optional<CListBox::Entry> CZ8X33Dlg::FocusedEntry() const {
    if (::GetFocus() != ::GetDlgItem(m_hWnd, IDC_FILE_LIST)) return std::nullopt;
    return EntryAt(FocusedRow());
}

std::wstring CZ8X33Dlg::StatusLine(const std::wstring& status) const {
    return StatusLineOf(status, FocusedEntry(), g_listFiles.InHand().has_value());
}

void CZ8X33Dlg::ShowStatusLine() {
    if (ControlView* view = FindView(IDC_STATUS)) view->Refresh();
}

// The list's rows changed: a new note on the focused row is told to a screen
// reader, and the status line may speak of it.
void CZ8X33Dlg::OnViewRefreshed(int id) {
    if (id != IDC_FILE_LIST) return;
    // The list box moves its selection when a row above it goes, but not its
    // focus: the two stay on one entry, so Down goes on from the selected one.
    const HWND list = ::GetDlgItem(m_hWnd, IDC_FILE_LIST);
    const LRESULT selected = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected >= 0 && selected != ::SendMessageW(list, LB_GETCARETINDEX, 0, 0)) {
        ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);  // moves the focus too
    }
    TrackFocusedNotes(true);
    ShowStatusLine();
}

void CZ8X33Dlg::TrackFocusedNotes(bool tell) {
    const int row = FocusedRow();
    const auto entry = EntryAt(row);
    const CListBox::RowKey notes{entry ? entry->id : 0, entry ? entry->failures : 0};
    if (tell && entry && notes.id == m_focusedNotes.id && notes.failures != m_focusedNotes.failures) {
        NotifyDescriptionChanged(::GetDlgItem(m_hWnd, IDC_FILE_LIST), row);
    }
    m_focusedNotes = notes;
}

// The focused entry goes, selected or not; the next (or, at the end, the one
// before) takes the focus and the selection before it does.
void CZ8X33Dlg::RemoveFocusedEntry() {
    const HWND list = ::GetDlgItem(m_hWnd, IDC_FILE_LIST);
    const int row = FocusedRow();
    const ListTarget target = TargetAt(row);
    if (target.id == 0) return;
    const int next = RowToFocusAfterRemoving(row, static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0)));
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
    m_presenter.Remove(target);
}

bool CZ8X33Dlg::OnKey(HWND from, WPARAM key) {
    const HWND list = ::GetDlgItem(m_hWnd, IDC_FILE_LIST);
    const auto action = ActionForKey(KeyPressOf(key), from == list ? KeyFocus::List : KeyFocus::Elsewhere);
    if (!action) return false;
    OnWindowKey(*action);
    return true;
}

void CZ8X33Dlg::OnWindowKey(KeyAction action) {
    switch (action) {
        case KeyAction::AddFiles: m_presenter.Run(ListCommand::AddFiles, {}); break;
        case KeyAction::AddFolder: m_presenter.Run(ListCommand::AddFolder, {}); break;
        case KeyAction::Paste: m_presenter.Paste(); break;
        case KeyAction::RemoveFocused: RemoveFocusedEntry(); break;
        case KeyAction::OpenListMenu: OnContextMenu(::GetDlgItem(m_hWnd, IDC_FILE_LIST), {-1, -1}); break;
        case KeyAction::Close: m_presenter.Close(); break;
        case KeyAction::Nothing: break;
    }
}

// Enter that no control took (the template has no default button).
void CZ8X33Dlg::OnOK() {
    if (const auto action = ActionForKey({WindowKey::Enter}, KeyFocus::Window)) OnWindowKey(*action);
}

LRESULT CALLBACK CZ8X33Dlg::ButtonSubclassProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR selfData) {
    auto* self = reinterpret_cast<CZ8X33Dlg*>(selfData);
    if (IsKeyDown(message) && self->OnKey(button, wParam)) return 0;
    if (message == WM_NCDESTROY) ::RemoveWindowSubclass(button, ButtonSubclassProc, kButtonSubclassId);
    return ::DefSubclassProc(button, message, wParam, lParam);
}

LRESULT CALLBACK CZ8X33Dlg::ListSubclassProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR selfData) {
    auto* self = reinterpret_cast<CZ8X33Dlg*>(selfData);
    switch (message) {
        case WM_GETDLGCODE: {
            // Enter is the list's (it does nothing there), not the default button's.
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            const LRESULT code = ::DefSubclassProc(list, message, wParam, lParam);
            if (msg != nullptr && IsKeyDown(msg->message) && msg->wParam == VK_RETURN) return code | DLGC_WANTMESSAGE;
            return code;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (self->OnKey(list, wParam)) return 0;
            break;
        case WM_KEYUP:
            // The system would open the menu a second time when the Menu key comes up.
            if (wParam == VK_APPS) return 0;
            break;
        case WM_CHAR:
            if (wParam == L'\r') return 0;
            break;
        case WM_MOUSEMOVE: {
            // A new row under the pointer: the tooltip asks for its text again.
            const int row = ListRowAt(list, {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            if (row != self->m_tipRow && self->m_hToolTip) {
                self->m_tipRow = row;
                ::SendMessageW(self->m_hToolTip, TTM_POP, 0, 0);
            }
            break;
        }
        case WM_NCDESTROY: ::RemoveWindowSubclass(list, ListSubclassProc, kListSubclassId); break;
        default: break;
    }
    const LRESULT result = ::DefSubclassProc(list, message, wParam, lParam);
    // The focus and the focused row decide what the status line says.
    if (message == WM_KEYDOWN || message == WM_LBUTTONDOWN || message == WM_SETFOCUS || message == WM_KILLFOCUS) {
        self->TrackFocusedNotes(false);
        self->ShowStatusLine();
    }
    return result;
}
