#pragma once
// The dialog at any size (app/window_layout.h) on Win32: the template's places
// as the dialog manager put the controls at the dialog font, a resizable
// frame, an opening size within the work area of the screen under the
// pointer, and the controls moved as the size changes. UI thread only.

#include <array>

#include "ui/win32/windows_api.h"

#include "app/window_layout.h"

class WindowFit {
public:
    // In WM_INITDIALOG, before anything moves: reads the template's places,
    // gives the window a resizable frame and sizes it to the screen's room.
    void Start(HWND dialog);
    // WM_SIZE: the controls to their places for the new client size.
    void OnSize();
    // WM_GETMINMAXINFO: no smaller than the least size (or the screen's room).
    void OnGetMinMaxInfo(MINMAXINFO& info) const;

    const DialogTemplateLayout& Layout() const { return layout_; }

private:
    LayoutSize Frame() const;
    LayoutSize Room() const;
    TextHeight NoteHeights() const;

    HWND dialog_ = nullptr;
    DialogTemplateLayout layout_;
    std::array<HWND, kLayoutControls> controls_{};
    std::array<bool, kLayoutControls> centred_{};  // SS_CENTERIMAGE: one line only
};
