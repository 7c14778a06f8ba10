#include "ui/win32/window_fit.h"

#include <string>
#include <utility>

namespace {

LayoutBox BoxOf(HWND dialog, HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

LayoutSize ClientSizeOf(HWND window) {
    RECT r{};
    ::GetClientRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

int WrappedHeight(HWND label, int width) {
    const int length = ::GetWindowTextLengthW(label);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(label, text.data(), length + 1)));
    HDC dc = ::GetDC(label);
    if (dc == nullptr) return 0;
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT box{0, 0, width, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    ::SelectObject(dc, old);
    ::ReleaseDC(label, dc);
    return box.bottom - box.top;
}

// Functions of later Windows than the oldest we run on, found at run time.
template <typename Function>
Function User32Function(const char* name) {
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    return user32 == nullptr ? nullptr
                             : reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(user32, name)));
}

// The DPI `window` shows at: its monitor's where the process is per-monitor
// aware (Windows 10 1607 on), the system's before.
UINT DpiOf(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) return dpi;
    }
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

// Windows 10 1703 on rescales a per-monitor dialog's font and controls
// itself on a DPI change; this one lays itself out, and the two would fight.
void TakeOverDpiChanges(HWND dialog) {
    using SetDialogDpiChangeBehaviorFunction = BOOL(WINAPI*)(HWND, int, int);
    constexpr int kDisableAll = 1;  // DDC_DISABLE_ALL
    static const auto setBehavior = User32Function<SetDialogDpiChangeBehaviorFunction>("SetDialogDpiChangeBehavior");
    if (setBehavior != nullptr) setBehavior(dialog, kDisableAll, kDisableAll);
}

int MulDivRounded(int value, UINT to, UINT from) {
    return ::MulDiv(value, static_cast<int>(to), static_cast<int>(from));
}

}  // namespace

void WindowFit::Start(HWND dialog) {
    dialog_ = dialog;
    TakeOverDpiChanges(dialog);
    openingDpi_ = dpi_ = DpiOf(dialog);
    // The template's controls, in its order, which is the windows' order.
    std::size_t i = 0;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr && i < controls_.size();
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        controls_[i] = child;
        layout_.boxes[i] = BoxOf(dialog, child);
        const bool note = i == kHintBox || i == kRuleBox || i == kNoteBox;
        centred_[i] = note && (::GetWindowLongPtrW(child, GWL_STYLE) & SS_CENTERIMAGE) != 0;
        ++i;
    }
    layout_.client = ClientSizeOf(dialog);
    opening_ = layout_;
    if (const auto font = reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0))) {
        ::GetObjectW(font, sizeof(openingFont_), &openingFont_);
    }
    if (controls_[kListBox] != nullptr) {
        openingRowHeight_ = static_cast<int>(::SendMessageW(controls_[kListBox], LB_GETITEMHEIGHT, 0, 0));
    }

    // A frame the user can drag, measured as drawn, then the same client
    // area inside it (or the room there is).
    ::SetWindowLongPtrW(dialog, GWL_STYLE, ::GetWindowLongPtrW(dialog, GWL_STYLE) | WS_THICKFRAME);
    ::SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    const LayoutSize opening = OpeningClientSize(layout_, Room(), NoteHeights());
    const LayoutSize frame = Frame();
    ::SetWindowPos(dialog, nullptr, 0, 0, opening.width + frame.width, opening.height + frame.height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    OnSize();
}

LayoutSize WindowFit::Frame() const {
    RECT window{};
    ::GetWindowRect(dialog_, &window);
    const LayoutSize client = ClientSizeOf(dialog_);
    return {window.right - window.left - client.width, window.bottom - window.top - client.height};
}

// The work area of the screen under the pointer, where the window opens.
LayoutSize WindowFit::Room() const {
    POINT pointer{};
    ::GetCursorPos(&pointer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor)) return layout_.client;
    const LayoutSize frame = Frame();
    return {monitor.rcWork.right - monitor.rcWork.left - frame.width,
            monitor.rcWork.bottom - monitor.rcWork.top - frame.height};
}

TextHeight WindowFit::NoteHeights() const {
    return [controls = controls_](int control, int width) {
        return WrappedHeight(controls[static_cast<std::size_t>(control)], width);
    };
}

void WindowFit::OnSize() {
    if (dialog_ == nullptr || ::IsIconic(dialog_)) return;
    const LayoutBoxes boxes = LayOut(layout_, ClientSizeOf(dialog_), NoteHeights());
    HDWP moves = ::BeginDeferWindowPos(kLayoutControls);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i] == nullptr) continue;
        if (centred_[i]) {
            // A note given more lines wraps: centred on one line it could not.
            const bool oneLine = boxes[i].height <= layout_.boxes[i].height;
            const LONG_PTR style = ::GetWindowLongPtrW(controls_[i], GWL_STYLE);
            ::SetWindowLongPtrW(controls_[i], GWL_STYLE, oneLine ? style | SS_CENTERIMAGE : style & ~SS_CENTERIMAGE);
        }
        const LayoutBox& b = boxes[i];
        if (moves)
            moves = ::DeferWindowPos(moves, controls_[i], nullptr, b.x, b.y, b.width, b.height,
                                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (moves) ::EndDeferWindowPos(moves);
    ::InvalidateRect(dialog_, nullptr, TRUE);
}

void WindowFit::OnGetMinMaxInfo(MINMAXINFO& info) const {
    if (dialog_ == nullptr) return;
    const LayoutSize least = SmallestClientSize(layout_, Room(), NoteHeights());
    const LayoutSize frame = Frame();
    info.ptMinTrackSize = {least.width + frame.width, least.height + frame.height};
}

void WindowFit::OnDpiChanged(UINT dpi, const RECT& suggested) {
    if (dialog_ == nullptr || dpi == 0 || dpi == dpi_) return;
    layout_ = ScaledLayout(opening_, static_cast<int>(openingDpi_), static_cast<int>(dpi));
    ScaleFonts(dpi);
    dpi_ = dpi;
    // The suggested box first (its frame is drawn at the new DPI), then what
    // the layout needs of it.
    ::SetWindowPos(dialog_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    KeepOnScreen();
    OnSize();
}

// The controls' font, and the list's rows, at `dpi`: the opening font's
// height scaled, as the dialog manager would have made it there.
void WindowFit::ScaleFonts(UINT dpi) {
    if (openingFont_.lfHeight != 0) {
        LOGFONTW scaled = openingFont_;
        scaled.lfHeight = MulDivRounded(openingFont_.lfHeight, dpi, openingDpi_);
        UniqueFont font(dpi == openingDpi_ ? nullptr : ::CreateFontIndirectW(&scaled));
        const HFONT shown = font ? font.get() : reinterpret_cast<HFONT>(::SendMessageW(dialog_, WM_GETFONT, 0, 0));
        for (HWND control : controls_) {
            if (control != nullptr) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(shown), FALSE);
        }
        // The old one only once no control uses it.
        font_ = std::move(font);
    }
    if (openingRowHeight_ > 0 && controls_[kListBox] != nullptr) {
        ::SendMessageW(controls_[kListBox], LB_SETITEMHEIGHT, 0,
                       static_cast<LPARAM>(MulDivRounded(openingRowHeight_, dpi, openingDpi_)));
    }
}

// Whole on the screen it is now on, and no smaller than the least size there.
void WindowFit::KeepOnScreen() {
    RECT window{};
    ::GetWindowRect(dialog_, &window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromWindow(dialog_, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& w = monitor.rcWork;
    const LayoutSize frame = Frame();
    const LayoutSize least = MinimumClientSize(layout_, NoteHeights());
    const LayoutBox now{window.left, window.top, window.right - window.left, window.bottom - window.top};
    const LayoutBox kept = KeptOnScreen(now, {least.width + frame.width, least.height + frame.height},
                                        {w.left, w.top, w.right - w.left, w.bottom - w.top});
    if (kept == now) return;
    ::SetWindowPos(dialog_, nullptr, kept.x, kept.y, kept.width, kept.height, SWP_NOZORDER | SWP_NOACTIVATE);
}
