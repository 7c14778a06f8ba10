#include "app/elapsed_clock.h"

#include <string>

#include "batch/worker.h"
#include "controls/shared_controls.h"

Text ElapsedText(int seconds) {
    return TextFromUtf8("진행시간 : " + std::to_string(seconds) + "초");
}

void CountElapsedSecond() {
    if (g_bRunning.load() != 1) return;
    g_staticElapsed.SetWindowText(ElapsedText(++g_nElapsedSeconds));
}
