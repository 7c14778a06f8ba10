#pragma once
// The run's progress on the window's taskbar button (ITaskbarList3), as
// app/taskbar_look.h decides it: normal, paused or cleared. The sink is a
// seam: tests record what would be shown.
//
// Threads: everything here runs on the dialog's UI thread; the view is told of
// changes like the other views (a posted message).

#include <memory>

#include "ui/win32/windows_api.h"

#include <shobjidl.h>

#include "controls/shared_controls.h"
#include "ui/win32/control_views.h"

class TaskbarSink {
public:
    virtual ~TaskbarSink() = default;
    virtual void SetProgressValue(ULONGLONG done, ULONGLONG total) = 0;
    virtual void SetProgressState(TBPFLAG state) = 0;
};

// The shell's taskbar list for `window`; does nothing where there is none.
std::unique_ptr<TaskbarSink> MakeTaskbarList(HWND window);

// Not a control of the template: bound under this id, which names no control.
inline constexpr int kTaskbarViewId = 0x7F33;

class TaskbarView final : public ControlView {
public:
    TaskbarView(CRunProgress& run, HWND dialog, std::unique_ptr<TaskbarSink> sink);

private:
    void Draw() override;

    CRunProgress& run_;
    std::unique_ptr<TaskbarSink> sink_;
    CRunProgress::State shown_;
    bool drawn_ = false;
};
