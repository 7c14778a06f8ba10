#pragma once
// What the dialog template's controls are in Qt Widgets, as Windows makes
// them from res/z8x33.rc: push buttons that Enter and Space press, the
// list of the queue, plain-text labels (the status line shortens paths, the
// notes wrap) and a progress bar without text.
//
// Threads: UI thread.

#include "ui/qt/dialog_template.h"

class QWidget;

// The widget for `control`, a child of `parent`, with its text, named as the
// template names it; placed by the caller.
QWidget* CreateTemplateControl(const TemplateControl& control, QWidget* parent);
