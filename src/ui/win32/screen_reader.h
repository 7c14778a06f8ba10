#pragma once
// Telling a screen reader what changed: a control's new name and a row's new
// description as accessibility events (NotifyWinEvent), and a message read
// out at once through UI Automation where the system has it (Windows 10
// 1709 on; Wine has none, and then nothing is said this way).

#include <string>

#include "ui/win32/windows_api.h"

void NotifyNameChanged(HWND control);
// `row` of a list box (0 for the first).
void NotifyDescriptionChanged(HWND list, int row);

// The run's end, said by the screen reader at once (UiaRaiseNotificationEvent
// for `control`); false where the system cannot.
bool AnnounceNow(HWND control, const std::wstring& text);
