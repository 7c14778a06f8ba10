#pragma once
// One start of a window program, from the hand-over to the process's end,
// once for both toolkits. The files go to the window already running when
// there is one, and this start ends: when that window does not take them,
// this start names them on standard error and ends with status 1, never
// opening a second window. Else this start's own window runs until it
// closes; the worker is then waited for, bounded, and the process ended at
// once if it still runs.
//
// The toolkit gives the pieces: the channel to a running instance, the
// window and its event loop, standard error, and the process's end.
//
// Threads: RunStartUp, EndProgram and every piece run on the program's main
// thread, the UI thread.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/hand_over.h"
#include "batch/worker.h"
#include "text/text.h"

struct StartPieces {
    // Gives the files (and --start) to the instance already running;
    // NobodyThere when none runs, and this start is then the one later
    // starts find.
    std::function<HandOverResult(const std::vector<Text>& files, bool startAtOnce)> handOver;
    // This start's window, the files queued and, with `startAtOnce`, the run
    // begun once it is open; returns when the window has closed. The files
    // are its own: once queued it need not keep them while the window runs.
    std::function<void(std::vector<Text> files, bool startAtOnce)> runWindow;
    // A message to the user on standard error, in UTF-8.
    std::function<void(const std::string& utf8)> sayOnStandardError;
    // Ends the process at once with `status`, running no destructor: the
    // shared controls must not go under a live worker. Returns only in tests.
    std::function<void(int status)> endProcessNow;
};

// The program's exit status: 0, or 1 when the running window did not take
// the files, or when the worker still ran at `workerBound` (the file in hand
// was then left unfinished; endProcessNow was called).
int RunStartUp(std::vector<Text> files, bool startAtOnce, const StartPieces& pieces,
               std::chrono::milliseconds workerBound = kWorkerJoinBound);

// The program's end, after the window has closed: the worker is asked to stop
// once more (whatever ended the window) and waited for at most `bound`.
struct ProgramEnd {
    bool workerEnded = true;
    // 0 when everything ended; 1 when the worker still ran at the bound, so
    // the file in hand was left unfinished. The caller must then end the
    // process at once: the shared controls' destructors must not run under a
    // live worker.
    int exitStatus = 0;
};
ProgramEnd EndProgram(std::chrono::milliseconds bound = kWorkerJoinBound);
