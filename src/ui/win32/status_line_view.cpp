#include "ui/win32/status_line_view.h"

#include "ui/win32/screen_reader.h"

namespace {

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

void StatusLineView::Draw() {
    const std::wstring text = label_.GetWindowText();
    const std::wstring shown = shown_ ? shown_(text) : text;
    if (TextOf(control()) == shown) return;
    ::SetWindowTextW(control(), shown.c_str());
    // An owner-drawn label repaints only when asked.
    ::InvalidateRect(control(), nullptr, TRUE);
    NotifyNameChanged(control());
}
