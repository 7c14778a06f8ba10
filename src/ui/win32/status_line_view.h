#pragma once
// The status line's view: the label shows its control's text, or what the
// window makes of it (app/focused_row.h: why the focused entry waits), and a
// screen reader is told of each new text (EVENT_OBJECT_NAMECHANGE). The
// dialog draws it (SS_OWNERDRAW); its window text is what is read.

#include <functional>
#include <string>

#include "ui/win32/control_views.h"

class StatusLineView final : public ControlView {
public:
    using Shown = std::function<std::wstring(const std::wstring& text)>;
    StatusLineView(CStatic& label, HWND dialog, int id, Shown shown)
        : ControlView(label, dialog, id), label_(label), shown_(std::move(shown)) {}

private:
    void Draw() override;

    CStatic& label_;
    Shown shown_;
};
