#include "controls/shared_controls.h"
#include "i18n/translate.h"

CListBox g_listFiles;
CProgressCtrl g_progressFile;
CStatic g_staticStatus{TextFromUtf8(Tr(kStatusInitialUtf8))};
CStatic g_staticElapsed{TextFromUtf8(Tr(kElapsedInitialUtf8))};
CRunProgress g_runProgress;
