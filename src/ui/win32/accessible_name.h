#pragma once
// What a screen reader announces for a control that shows no text of its own
// (the list, the progress bar): a name, and for the list's rows a description
// (why a file waits). The control answers WM_GETOBJECT with the system's own
// accessible object, wrapped so that only the name and the descriptions change.
//
// Threads: the UI thread; the callback runs there when a client asks.

#include <functional>
#include <string>

#include "ui/win32/windows_api.h"

// `describe` gets a child's id (a list row + 1) and gives its description;
// empty for none. Holds until the control's window is destroyed.
void SetAccessibleName(HWND control, std::wstring name, std::function<std::wstring(long child)> describe = {},
                       std::function<std::wstring(long child)> nameChild = {});
