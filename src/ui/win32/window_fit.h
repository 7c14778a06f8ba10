#pragma once
// The dialog at any size (app/window_layout.h) on Win32: the template's places
// as the dialog manager put the controls at the dialog font, a resizable
// frame, an opening size within the work area of the screen under the
// pointer, and the controls moved as the size changes. On a monitor of another
// DPI (per-monitor aware, res/z8x33.exe.manifest) the places and the controls'
// font are scaled to it and the window takes the system's suggested box, kept
// whole on that screen. UI thread only.

#include <array>

#include "ui/win32/windows_api.h"

#include "app/window_layout.h"
#include "ui/win32/unique_handle.h"

class WindowFit {
public:
    // In WM_INITDIALOG, before anything moves: reads the template's places,
    // gives the window a resizable frame and sizes it to the screen's room.
    void Start(HWND dialog);
    // WM_SIZE: the controls to their places for the new client size.
    void OnSize();
    // WM_GETMINMAXINFO: no smaller than the least size (or the screen's room).
    void OnGetMinMaxInfo(MINMAXINFO& info) const;
    // WM_DPICHANGED: the window now shows at `dpi`; `suggested` is where the
    // system would put it, in screen coordinates.
    void OnDpiChanged(UINT dpi, const RECT& suggested);

    // The DPI the controls are laid out and their font made for.
    UINT Dpi() const { return dpi_; }
    const DialogTemplateLayout& Layout() const { return layout_; }

private:
    LayoutSize Frame() const;
    LayoutSize Room() const;
    TextHeight NoteHeights() const;
    void ScaleFonts(UINT dpi);
    void KeepOnScreen();

    HWND dialog_ = nullptr;
    DialogTemplateLayout layout_;  // at dpi_
    // As the dialog manager made them, at the DPI the window opened with: every
    // later DPI is scaled from these, so no rounding adds up.
    DialogTemplateLayout opening_;
    UINT openingDpi_ = USER_DEFAULT_SCREEN_DPI;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    LOGFONTW openingFont_{};
    int openingRowHeight_ = 0;
    UniqueFont font_;  // the controls' font once the DPI is not the opening one
    std::array<HWND, kLayoutControls> controls_{};
    std::array<bool, kLayoutControls> centred_{};  // SS_CENTERIMAGE: one line only
};
