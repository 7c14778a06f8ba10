#include "ui/win32/tray_balloon.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr UINT kIconId = 1;

// Copies `text` into a fixed field of the shell's structure, cut to fit.
template <std::size_t N>
void CopyInto(wchar_t (&field)[N], const std::wstring& text) {
    const std::size_t count = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), count, std::begin(field));
    field[count] = L'\0';
}

}  // namespace

TrayBalloon::~TrayBalloon() {
    if (!added_) return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner_;
    data.uID = kIconId;
    ::Shell_NotifyIconW(NIM_DELETE, &data);
}

bool TrayBalloon::Show(const std::wstring& title, const std::wstring& text) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner_;
    data.uID = kIconId;
    data.uFlags = NIF_ICON | NIF_TIP | NIF_INFO;
    data.hIcon = icon_;
    CopyInto(data.szTip, title);
    CopyInto(data.szInfoTitle, title);
    CopyInto(data.szInfo, text);
    data.dwInfoFlags = NIIF_INFO;
    if (!added_) {
        added_ = ::Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
        return added_;
    }
    return ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}
