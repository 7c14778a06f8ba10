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
    // The program's one start (app/start_up.h), then false. Files on the
    // command line are queued as a drop queues them; when Z8X33 already
    // runs for this user, they go to its window instead and this start ends
    // (never a second window: when that one does not take them, this start
    // names them on standard error and ends with status 1). Else the main
    // dialog runs modally to its end, and the stopped worker is waited for
    // at most kWorkerJoinBound; if it still runs then, the process ends at
    // once, in here.
    bool InitInstance() override;
    // The exit status InitInstance came to.
    int ExitInstance() override;

private:
    int m_exitStatus = 0;
};

// What the command line (its first word the program's name) asks for.
StartArguments ArgumentsFromCommandLine(const wchar_t* commandLine);
