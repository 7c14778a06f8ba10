#pragma once
// A key message in the terms of app/window_keys.h; the modifiers as the
// thread's keyboard state has them while the message is handled.

#include "ui/win32/windows_api.h"

#include "app/window_keys.h"

KeyPress KeyPressOf(WPARAM virtualKey);

// Whether `message` is a key going down (WM_KEYDOWN, or WM_SYSKEYDOWN: F10 is one).
inline bool IsKeyDown(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }
