#pragma once
// The run's elapsed seconds, counted by the window's one-second timer.

#include "text/text.h"

// "진행시간 : <n>초": elapsed time : n seconds.
Text ElapsedText(int seconds);

// On the UI thread, once a second: while a run goes, counts one second and
// shows it on g_staticElapsed; between runs the label keeps its last text.
void CountElapsedSecond();
