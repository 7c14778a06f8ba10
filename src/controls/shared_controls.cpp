#include "controls/shared_controls.h"

CListBox g_listFiles;
CProgressCtrl g_progressFile;
CStatic g_staticStatus{TextFromUtf8(kStatusInitialUtf8)};
CStatic g_staticElapsed{TextFromUtf8(kElapsedInitialUtf8)};
CRunProgress g_runProgress;
