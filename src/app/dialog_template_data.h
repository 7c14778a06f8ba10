#pragma once
// Dialog template 102 as data, toolkit-free: the kinds of control it holds and
// what each has. The table itself is generated from res/z8x33.rc at build
// time (cmake/DialogTemplate.cmake writes z8x33_dialog.h), so the Windows
// window's own template stays the one source of the layout.

enum class ControlKind { PushButton, ListBox, LeftText, RightText, ProgressBar };

struct RcControl {
    int id;  // -1 for the static texts that have none (IDC_STATIC)
    ControlKind kind;
    const char* text;  // UTF-8, as the template has it; empty for the list and the bar
    int x, y, cx, cy;  // dialog units
    bool centreImage;  // SS_CENTERIMAGE: one line, centred vertically
};

struct RcDialog {
    int width, height;  // client area, dialog units
    const char* caption;
    const char* fontFace;
    int fontPointSize;
};
