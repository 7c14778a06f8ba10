// Drives another program's dialog for screenshot scripts under Wine, where no
// user is there to click:
//   poke_window.exe click WINDOW_TITLE CONTROL_ID       presses a button
//   poke_window.exe row WINDOW_TITLE CONTROL_ID ROW     prints "X Y", a point
//                                                       on a list row, in screen pixels
// Exit status: 0 done, 1 no such window or control, 2 wrong usage.

#include <cstdio>
#include <cwchar>
#include <string>

#include "ui/win32/windows_api.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fputs("usage: poke_window click TITLE ID | row TITLE ID ROW\n", stderr);
        return 2;
    }
    const std::wstring verb = argv[1];
    const HWND window = ::FindWindowW(nullptr, argv[2]);
    const HWND control = window ? ::GetDlgItem(window, std::wcstol(argv[3], nullptr, 10)) : nullptr;
    if (!control) {
        std::fputs("poke_window: no such window or control\n", stderr);
        return 1;
    }
    if (verb == L"click") {
        ::SendMessageW(control, BM_CLICK, 0, 0);
        return 0;
    }
    if (verb == L"row" && argc >= 5) {
        const long row = std::wcstol(argv[4], nullptr, 10);
        const auto height = static_cast<long>(::SendMessageW(control, LB_GETITEMHEIGHT, 0, 0));
        POINT at{60, static_cast<LONG>(row * height + height / 2)};
        ::ClientToScreen(control, &at);
        std::printf("%ld %ld\n", static_cast<long>(at.x), static_cast<long>(at.y));
        return 0;
    }
    std::fputs("usage: poke_window click TITLE ID | row TITLE ID ROW\n", stderr);
    return 2;
}
