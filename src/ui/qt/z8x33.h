#pragma once
// CZ8X33App: the application object. It owns the QApplication, runs
// the main dialog modally and then tells its caller to end the program. It
// reads no command line of its own (Qt gets none either) and stores no settings.

#include <QApplication>
#include <memory>

class CZ8X33App {
public:
    // `programName` is argv[0]; the other arguments are not looked at.
    explicit CZ8X33App(const char* programName);
    ~CZ8X33App();
    CZ8X33App(const CZ8X33App&) = delete;
    CZ8X33App& operator=(const CZ8X33App&) = delete;

    // Runs the main dialog until Close, Esc or Enter ends it; always false:
    // there is no message loop after it, the program ends.
    bool InitInstance();

    QApplication& Application() { return *m_app; }

private:
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> m_app;
};

// The program from start to end: the application object, the dialog until
// Close (or SIGTERM, SIGHUP, SIGINT, SIGQUIT, which close it the same way),
// then a bounded wait for the stopped worker. Returns the exit status; ends
// the process at once if the worker outlives the bound.
int RunProgram(const char* programName);
