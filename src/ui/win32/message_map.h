#pragma once
// A dialog's message map: one table, read top to bottom, that sends a window
// message, or a button's click, to a member handler. The first matching entry
// wins. Handlers run on the dialog's UI thread.
//
//   const MessageMapEntry CMyDlg::kMessageMap[] = {
//       OnWmPaint<&CMyDlg::OnPaint>(),
//       OnBnClicked<IDC_GO, &CMyDlg::OnBnClickedGo>(),
//   };

#include <span>

#include "ui/win32/windows_api.h"

class CDialogEx;

struct MessageMapEntry {
    UINT message = 0;
    // WM_COMMAND only: the control and the notification it sends.
    UINT controlId = 0;
    UINT notifyCode = 0;
    // The dialog procedure's result: TRUE when handled, or the value itself
    // for the messages that return one (WM_QUERYDRAGICON).
    INT_PTR (*invoke)(CDialogEx& dialog, WPARAM wParam, LPARAM lParam) = nullptr;
};

using MessageMap = std::span<const MessageMapEntry>;

const MessageMapEntry* FindMessageMapEntry(MessageMap map, UINT message, WPARAM wParam) noexcept;

namespace message_map_detail {

template <typename>
struct MemberOf;
template <typename Class, typename Result, typename... Args>
struct MemberOf<Result (Class::*)(Args...)> {
    using type = Class;
};

// The dialog a handler belongs to, from the base the procedure knows.
template <auto Handler>
auto& Target(CDialogEx& dialog) {
    return static_cast<typename MemberOf<decltype(Handler)>::type&>(dialog);
}

}  // namespace message_map_detail

// void OnPaint()
template <auto Handler>
constexpr MessageMapEntry OnWmPaint() {
    return {WM_PAINT, 0, 0, [](CDialogEx& d, WPARAM, LPARAM) -> INT_PTR {
                (message_map_detail::Target<Handler>(d).*Handler)();
                return TRUE;
            }};
}

// HCURSOR OnQueryDragIcon()
template <auto Handler>
constexpr MessageMapEntry OnWmQueryDragIcon() {
    return {WM_QUERYDRAGICON, 0, 0, [](CDialogEx& d, WPARAM, LPARAM) -> INT_PTR {
                return reinterpret_cast<INT_PTR>((message_map_detail::Target<Handler>(d).*Handler)());
            }};
}

// void OnDropFiles(HDROP): the handler owns the drop and must DragFinish it.
template <auto Handler>
constexpr MessageMapEntry OnWmDropFiles() {
    return {WM_DROPFILES, 0, 0, [](CDialogEx& d, WPARAM w, LPARAM) -> INT_PTR {
                (message_map_detail::Target<Handler>(d).*Handler)(reinterpret_cast<HDROP>(w));
                return TRUE;
            }};
}

// void OnTimer(UINT_PTR timerId)
template <auto Handler>
constexpr MessageMapEntry OnWmTimer() {
    return {WM_TIMER, 0, 0, [](CDialogEx& d, WPARAM w, LPARAM) -> INT_PTR {
                (message_map_detail::Target<Handler>(d).*Handler)(static_cast<UINT_PTR>(w));
                return TRUE;
            }};
}

// void OnDrawItem(int controlId, const DRAWITEMSTRUCT&)
template <auto Handler>
constexpr MessageMapEntry OnWmDrawItem() {
    return {WM_DRAWITEM, 0, 0, [](CDialogEx& d, WPARAM w, LPARAM l) -> INT_PTR {
                (message_map_detail::Target<Handler>(d).*Handler)(static_cast<int>(w),
                                                                  *reinterpret_cast<const DRAWITEMSTRUCT*>(l));
                return TRUE;
            }};
}

// bool OnContextMenu(HWND clicked, POINT screen): false lets the default run.
// The point is (-1, -1) when the keyboard asked for the menu.
template <auto Handler>
constexpr MessageMapEntry OnWmContextMenu() {
    return {WM_CONTEXTMENU, 0, 0, [](CDialogEx& d, WPARAM w, LPARAM l) -> INT_PTR {
                const POINT at{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
                return (message_map_detail::Target<Handler>(d).*Handler)(reinterpret_cast<HWND>(w), at) ? TRUE : FALSE;
            }};
}

// void OnNotify(NMHDR*)
template <auto Handler>
constexpr MessageMapEntry OnWmNotify() {
    return {WM_NOTIFY, 0, 0, [](CDialogEx& d, WPARAM, LPARAM l) -> INT_PTR {
                (message_map_detail::Target<Handler>(d).*Handler)(reinterpret_cast<NMHDR*>(l));
                return FALSE;
            }};
}

// void OnClose()
template <auto Handler>
constexpr MessageMapEntry OnWmClose() {
    return {WM_CLOSE, 0, 0, [](CDialogEx& d, WPARAM, LPARAM) -> INT_PTR {
                (message_map_detail::Target<Handler>(d).*Handler)();
                return TRUE;
            }};
}

// void OnQueryEndSession(): the handler gives its answer in DWLP_MSGRESULT.
template <auto Handler>
constexpr MessageMapEntry OnWmQueryEndSession() {
    return {WM_QUERYENDSESSION, 0, 0, [](CDialogEx& d, WPARAM, LPARAM) -> INT_PTR {
                (message_map_detail::Target<Handler>(d).*Handler)();
                return TRUE;
            }};
}

// bool OnCopyData(WPARAM wParam, const COPYDATASTRUCT& data): true when it
// took the data, which the sender reads as the message's result.
template <auto Handler>
constexpr MessageMapEntry OnWmCopyData() {
    return {WM_COPYDATA, 0, 0, [](CDialogEx& d, WPARAM w, LPARAM l) -> INT_PTR {
                auto& target = message_map_detail::Target<Handler>(d);
                const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(l);
                const bool taken = data != nullptr && (target.*Handler)(w, *data);
                ::SetWindowLongPtrW(target.GetSafeHwnd(), DWLP_MSGRESULT, taken ? TRUE : FALSE);
                return TRUE;
            }};
}

// void Handler(), for a message of the program's own (WM_APP and above)
template <UINT Message, auto Handler>
constexpr MessageMapEntry OnAppMessage() {
    return {Message, 0, 0, [](CDialogEx& d, WPARAM, LPARAM) -> INT_PTR {
                (message_map_detail::Target<Handler>(d).*Handler)();
                return TRUE;
            }};
}

// void OnEndSession(bool ending)
template <auto Handler>
constexpr MessageMapEntry OnWmEndSession() {
    return {WM_ENDSESSION, 0, 0, [](CDialogEx& d, WPARAM w, LPARAM) -> INT_PTR {
                (message_map_detail::Target<Handler>(d).*Handler)(w != FALSE);
                return TRUE;
            }};
}

// void OnSize()
template <auto Handler>
constexpr MessageMapEntry OnWmSize() {
    return {WM_SIZE, 0, 0, [](CDialogEx& d, WPARAM, LPARAM) -> INT_PTR {
                (message_map_detail::Target<Handler>(d).*Handler)();
                return TRUE;
            }};
}

// void OnGetMinMaxInfo(MINMAXINFO&)
template <auto Handler>
constexpr MessageMapEntry OnWmGetMinMaxInfo() {
    return {WM_GETMINMAXINFO, 0, 0, [](CDialogEx& d, WPARAM, LPARAM l) -> INT_PTR {
                (message_map_detail::Target<Handler>(d).*Handler)(*reinterpret_cast<MINMAXINFO*>(l));
                return TRUE;
            }};
}

// void OnDpiChanged(UINT dpi, const RECT& suggested): the window's new DPI
// (the same across and down) and the box, in screen coordinates, the system
// suggests for it there.
template <auto Handler>
constexpr MessageMapEntry OnWmDpiChanged() {
    return {WM_DPICHANGED, 0, 0, [](CDialogEx& d, WPARAM w, LPARAM l) -> INT_PTR {
                (message_map_detail::Target<Handler>(d).*Handler)(HIWORD(w), *reinterpret_cast<const RECT*>(l));
                return TRUE;
            }};
}

// void OnBnClickedX(). Esc and Enter arrive as clicks of IDCANCEL and IDOK.
template <UINT ControlId, auto Handler>
constexpr MessageMapEntry OnBnClicked() {
    return {WM_COMMAND, ControlId, BN_CLICKED, [](CDialogEx& d, WPARAM, LPARAM) -> INT_PTR {
                (message_map_detail::Target<Handler>(d).*Handler)();
                return TRUE;
            }};
}
