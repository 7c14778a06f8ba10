#include "app/taskbar_look.h"

TaskbarLook TaskbarLookOf(const CRunProgress::State& run) {
    const int total = run.done + run.left;
    if (!run.active || total <= 0) return {};
    TaskbarLook look;
    look.mode = run.stalled ? TaskbarLook::Mode::Paused : TaskbarLook::Mode::Normal;
    look.done = run.done;
    look.total = total;
    look.left = run.left;
    look.fraction = RunFraction(run);
    return look;
}
