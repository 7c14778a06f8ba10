#include "app/elapsed_clock.h"

#include <string>

#include "batch/worker.h"
#include "controls/shared_controls.h"
#include "i18n/translate.h"

Text ElapsedText(int seconds) { return TextFromUtf8(TrFormat("진행시간 : %d초", {std::to_string(seconds)})); }

void CountElapsedSecond() {
    if (g_bRunning.load() != 1) return;
    g_staticElapsed.SetWindowText(ElapsedText(++g_nElapsedSeconds));
}
