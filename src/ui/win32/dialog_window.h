#pragma once
// What the main dialog's window needs of the system beyond its controls:
// the template's texts in the user's language, its place on the screen, its
// icon while minimised, the windows it owns closed with it, and tooltips.
//
// Threads: UI thread.

#include <initializer_list>

#include "ui/win32/windows_api.h"

#include "ui/win32/unique_handle.h"

// The template's texts (res/z8x33.rc) are the Korean source; in another
// language their translations replace them.
void TranslateTemplateTexts(HWND dialog);

// The program's icon (IDR_MAINFRAME) at the size the system gives `widthMetric` and `heightMetric`.
UniqueIcon LoadAppIcon(int widthMetric, int heightMetric);

// Centres `window` in the work area of the screen that holds the pointer.
void CentreOnPointerScreen(HWND window);

// Paints `icon` in the middle of a minimised window (between BeginPaint and EndPaint).
void PaintMinimisedIcon(HWND window, HDC dc, HICON icon);

// Asks every visible window `owner` owns on this thread (a menu's or a
// chooser's) but `except` to close; a menu open now ends too.
void CloseOwnedWindows(HWND owner, HWND except);

// A tooltip window for `dialog` over its controls `ids`, their texts asked
// for when shown (TTN_GETDISPINFOW); null when it could not be made.
HWND CreateTooltipsFor(HWND dialog, std::initializer_list<int> ids);
