#pragma once
// Qt's key events in the terms of app/window_keys.h.

#include "app/window_keys.h"

class QKeyEvent;

KeyPress KeyPressOf(const QKeyEvent& event);
