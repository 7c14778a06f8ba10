#include "ui/win32/dialog_ex.h"

#include <exception>

#include "ui/win32/paint_dc.h"

namespace {

// A template may name comctl32's classes (the progress bar): they must be
// registered before it is loaded.
void RegisterCommonControls() {
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
        return ::InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)registered;
}

bool IsButtonClick(WPARAM wParam, int id) { return LOWORD(wParam) == id && HIWORD(wParam) == BN_CLICKED; }

}  // namespace

const MessageMapEntry* FindMessageMapEntry(MessageMap map, UINT message, WPARAM wParam) noexcept {
    for (const auto& entry : map) {
        if (entry.message != message) continue;
        if (message != WM_COMMAND) return &entry;
        if (LOWORD(wParam) == entry.controlId && HIWORD(wParam) == entry.notifyCode) return &entry;
    }
    return nullptr;
}

void CDataExchange::Bind(std::unique_ptr<ControlView> view) {
    ControlView& bound = *view;
    m_dialog.m_views.push_back(std::move(view));
    bound.Attach();
}

HWND CDataExchange::DialogWindow() const noexcept { return m_dialog.m_hWnd; }

void DDX_Control(CDataExchange* pDX, int id, CListBox& control) {
    pDX->Bind(std::make_unique<ListBoxView>(control, pDX->DialogWindow(), id));
}

void DDX_Control(CDataExchange* pDX, int id, CProgressCtrl& control) {
    pDX->Bind(std::make_unique<ProgressView>(control, pDX->DialogWindow(), id));
}

void DDX_Control(CDataExchange* pDX, int id, CStatic& control) {
    pDX->Bind(std::make_unique<StaticView>(control, pDX->DialogWindow(), id));
}

CDialogEx::CDialogEx(UINT templateId, HWND parent) : m_nTemplateId(templateId), m_hParent(parent) {}

CDialogEx::~CDialogEx() {
    m_views.clear();
    if (HWND window = m_hWnd) {
        // Detached first: the procedure must not reach an object half torn down.
        Detach();
        ::DestroyWindow(window);
    }
}

INT_PTR CDialogEx::DoModal() {
    RegisterCommonControls();
    m_bModal = true;
    return ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nTemplateId), m_hParent, DialogProc,
                             reinterpret_cast<LPARAM>(this));
}

bool CDialogEx::Create() {
    RegisterCommonControls();
    m_bModal = false;
    return ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nTemplateId), m_hParent, DialogProc,
                                reinterpret_cast<LPARAM>(this)) != nullptr;
}

BOOL CDialogEx::OnInitDialog() {
    CDataExchange dx(*this);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialogEx::OnPaint() { const CPaintDC dc(m_hWnd); }

void CDialogEx::EndDialog(INT_PTR result) {
    m_nModalResult = result;
    if (m_bModal) {
        ::EndDialog(m_hWnd, result);
    } else {
        ::DestroyWindow(m_hWnd);
    }
}

void CDialogEx::SetIcon(HICON icon, bool big) {
    ::SendMessageW(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

INT_PTR CALLBACK CDialogEx::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        reinterpret_cast<CDialogEx*>(lParam)->m_hWnd = hwnd;
    }
    auto* self = reinterpret_cast<CDialogEx*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
    if (!self) return FALSE;  // before WM_INITDIALOG, or detached
    // Nothing may unwind through the system's frames. A handler that failed
    // is told to the dialog, which says so; one that failed to open the
    // dialog ends it as one that could not open.
    try {
        return self->WindowProc(message, wParam, lParam);
    } catch (...) {
        bool outOfMemory = false;
        try {
            throw;
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        } catch (...) {
        }
        if (message == WM_INITDIALOG) {
            ::EndDialog(hwnd, -1);
            return FALSE;
        }
        self->OnHandlerFailed(outOfMemory);
        return TRUE;  // handled, as far as it went: no default processing on half-changed state
    }
}

INT_PTR CDialogEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRefreshControlMessage) {
        RefreshView(static_cast<int>(wParam));
        return TRUE;
    }
    if (message == WM_TIMER && wParam >= kRefreshTimerBase) {
        RefreshView(static_cast<int>(wParam - kRefreshTimerBase));
        return TRUE;
    }
    if (const auto* entry = FindMessageMapEntry(GetMessageMap(), message, wParam)) {
        return entry->invoke(*this, wParam, lParam);
    }
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog();
        case WM_COMMAND:
            if (IsButtonClick(wParam, IDOK)) {
                OnOK();
                return TRUE;
            }
            if (IsButtonClick(wParam, IDCANCEL)) {
                OnCancel();
                return TRUE;
            }
            return FALSE;
        case WM_DESTROY:
            // No change may be forwarded to a window that is going.
            m_views.clear();
            return FALSE;
        case WM_NCDESTROY: Detach(); return FALSE;
        default: return FALSE;
    }
}

ControlView* CDialogEx::FindView(int id) const noexcept {
    for (const auto& view : m_views) {
        if (view->id() == id) return view.get();
    }
    return nullptr;
}

void CDialogEx::RefreshView(int id) {
    for (const auto& view : m_views) {
        if (view->id() == id) view->Refresh();
    }
    OnViewRefreshed(id);
}

void CDialogEx::Detach() noexcept {
    ::SetWindowLongPtrW(m_hWnd, DWLP_USER, 0);
    m_hWnd = nullptr;
}
