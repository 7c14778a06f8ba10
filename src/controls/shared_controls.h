#pragma once
// The four controls that the window, the worker and the file pass share. They
// live for the whole program and work with no window bound to them.

#include "controls/list_box.h"
#include "controls/progress_ctrl.h"
#include "controls/run_progress.h"
#include "controls/static_text.h"

extern CListBox g_listFiles;          // the queue and its views' journal
extern CProgressCtrl g_progressFile;  // blocks of the file in hand
extern CStatic g_staticStatus;        // the file in hand
extern CStatic g_staticElapsed;       // seconds since the run began
extern CRunProgress g_runProgress;    // the run over the queue, for the taskbar

// The labels' texts before anything replaces them.
inline constexpr const char* kStatusInitialUtf8 = "진행상태";   // progress status
inline constexpr const char* kElapsedInitialUtf8 = "진행시간";  // elapsed time
