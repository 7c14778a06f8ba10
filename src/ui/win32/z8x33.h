#pragma once
// The application object: shows the main dialog and ends the program after it.
//
// Threads: both members run on the program's main thread, the UI thread.

#include "app/start_arguments.h"
#include "ui/win32/win_app.h"

#include <string>
#include <vector>

class CZ8X33App : public CWinApp {
public:
    // Runs the main dialog modally to its end, then returns false. Files on
    // the command line are queued as a drop queues them; when Z8X33 already
    // runs for this user, they go to its window instead and this start ends
    // (never a second window: when that one does not take them, this start
    // names them on standard error and ends with status 1).
    bool InitInstance() override;
    // EndProgram: stops the worker and waits for it at most kWorkerJoinBound.
    // If it is still running then, the process ends at once, in here.
    int ExitInstance() override;

private:
    int m_exitStatus = 0;
};

// What the command line (its first word the program's name) asks for.
StartArguments ArgumentsFromCommandLine(const wchar_t* commandLine);
