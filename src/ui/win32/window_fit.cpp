#include "ui/win32/window_fit.h"

#include <string>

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

}  // namespace

void WindowFit::Start(HWND dialog) {
    dialog_ = dialog;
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
