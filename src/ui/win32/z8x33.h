#pragma once
// The application object: shows the main dialog and ends the program after it.
//
// Threads: both members run on the program's main thread, the UI thread.

#include <chrono>

#include "ui/win32/win_app.h"

// How long the end of the program waits for a stopped worker to finish its
// block before the process ends without it.
inline constexpr std::chrono::milliseconds kWorkerJoinBound{5000};

class CZ8X33App : public CWinApp {
public:
    // Runs the main dialog modally to its end, then returns false.
    bool InitInstance() override;
    // Stops the worker and waits for it at most kWorkerJoinBound. If it is
    // still running then, the process ends at once, in here, with status 1.
    int ExitInstance() override;
};
