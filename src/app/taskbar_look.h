#pragma once
// What the desktop's taskbar shows of a run, decided once for both windows:
// nothing between runs; the files done against the queue while files get done;
// "paused" while every entry left has failed at least once, so the user sees
// that the run needs them. Windows shows it as the button's paused state; the
// Linux launcher entry, which has none, asks for the user's attention instead.

#include "controls/run_progress.h"

struct TaskbarLook {
    enum class Mode { Hidden, Normal, Paused };
    Mode mode = Mode::Hidden;
    int done = 0;
    int total = 0;          // done + left
    int left = 0;           // entries still queued
    double fraction = 0.0;  // done ÷ total

    friend bool operator==(const TaskbarLook&, const TaskbarLook&) = default;
};

TaskbarLook TaskbarLookOf(const CRunProgress::State& run);
