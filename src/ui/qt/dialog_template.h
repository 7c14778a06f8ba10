#pragma once
// Dialog template 102 (IDD_Z8X33_DIALOG) as the Qt window builds it, and the
// conversion of dialog units to pixels the way Windows does it: from the dialog
// font's average character width and its height. Sizes, places, kinds and
// styles come from res/z8x33.rc, read at build time (z8x33_dialog.h); the
// texts are the catalogs' keys (app/window_texts.h), checked against the .rc's.

#include <QFont>
#include <QRect>
#include <QSize>
#include <span>

#include "z8x33_dialog.h"

struct TemplateControl {
    int id;  // -1 for the static texts that have none (IDC_STATIC)
    ControlKind kind;
    const char* text;        // UTF-8; empty for the list and the bar
    int x, y, cx, cy;        // dialog units
    bool centreVertically;   // SS_CENTERIMAGE
    const char* objectName;  // the widget's QObject name, for tests and tools
};

inline constexpr int kStaticId = -1;

// The template's client area in dialog units, its caption and its font's size.
inline constexpr QSize kTemplateSize{kRcDialog.width, kRcDialog.height};
inline constexpr const char* kCaption = kRcDialog.caption;
inline constexpr int kFontPointSize = kRcDialog.fontPointSize;

// The nine controls in template order, which is also the tab order.
std::span<const TemplateControl> TemplateControls();

// The font that stands in for "MS Shell Dlg" at 9 points: a Korean sans face.
QFont DialogFont();

// Dialog base units of a font, as Windows computes them: the average width of
// "A".."Z" "a".."z" rounded to whole pixels, and the character height.
struct DialogBaseUnits {
    int x = 1;
    int y = 1;
};
DialogBaseUnits BaseUnitsOf(const QFont& font);

// MapDialogRect: each edge is converted with MulDiv (rounded), so adjacent
// controls stay adjacent in pixels too.
QRect MapDialogRect(const QRect& dialogUnits, DialogBaseUnits units);
QSize MapDialogSize(const QSize& dialogUnits, DialogBaseUnits units);
