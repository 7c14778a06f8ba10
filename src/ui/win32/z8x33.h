#pragma once
// The application object: shows the main dialog and ends the program after it.
//
// Threads: both members run on the program's main thread, the UI thread.


#include "ui/win32/win_app.h"

class CZ8X33App : public CWinApp {
public:
    // Runs the main dialog modally to its end, then returns false.
    bool InitInstance() override;
    // Stops the worker and waits for it at most kWorkerJoinBound. If it is
    // still running then, the process ends at once, in here, with status 1.
    int ExitInstance() override;
};
