#pragma once
// Template 102 laid out at any window size (app/window_layout.h) in Qt's
// pixels: the template's boxes at the dialog font, the notes' wrapped heights
// measured with it, and the screen's room for the window.

#include <QRect>
#include <QSize>
#include <array>

#include "app/window_layout.h"
#include "ui/qt/dialog_template.h"

class QLabel;
class QWidget;

// The template's client size and its controls' boxes at `units`.
DialogTemplateLayout TemplateLayoutAt(DialogBaseUnits units);

// How tall each note label must be at a width: `notes` in template order
// (null for the controls that are not notes).
TextHeight NoteHeightsOf(const std::array<const QLabel*, kLayoutControls>& notes);

// The room the screen under `window` leaves for its client area: the
// available area less the frame the window system draws around it.
LayoutSize ClientRoomFor(const QWidget& window);

QRect RectOf(const LayoutBox& box);
QSize SizeOf(const LayoutSize& size);
