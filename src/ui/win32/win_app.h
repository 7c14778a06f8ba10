#pragma once
// A thin application object: the program's UI-thread life from start to end.
//
// Threads: InitInstance and ExitInstance run on the program's main thread,
// which is the UI thread.

class CWinApp {
public:
    CWinApp() = default;
    virtual ~CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Runs once at start-up. True would ask for a message loop of the
    // application's own; a dialog-based program runs its dialog here and
    // returns false.
    virtual bool InitInstance() = 0;
    // Runs once at the end; its result is the process's exit code.
    virtual int ExitInstance() { return 0; }
};

// The whole life of the program's main thread, for wWinMain.
int RunApplication(CWinApp& app);
