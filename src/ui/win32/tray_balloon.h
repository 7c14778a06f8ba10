#pragma once
// A notification-area balloon: the program's icon appears there while the
// balloon is shown, and goes with this object.
//
// Threads: the UI thread.

#include <string>

#include "ui/win32/windows_api.h"

class TrayBalloon {
public:
    // `owner` gets the icon's messages (none are asked for); `icon` stays the caller's.
    TrayBalloon(HWND owner, HICON icon) : owner_(owner), icon_(icon) {}
    ~TrayBalloon();
    TrayBalloon(const TrayBalloon&) = delete;
    TrayBalloon& operator=(const TrayBalloon&) = delete;

    // False when the shell has no notification area.
    bool Show(const std::wstring& title, const std::wstring& text);

private:
    HWND owner_;
    HICON icon_;
    bool added_ = false;
};
