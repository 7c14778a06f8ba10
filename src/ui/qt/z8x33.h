#pragma once
// CZ8X33App: the application object. It owns the QApplication, runs
// the main dialog modally and then tells its caller to end the program. Its
// arguments are files to queue, as a file manager passes them (Qt gets none);
// it stores no settings. One runs per user session: a later start hands its
// files to the running one and ends.

#include <QApplication>
#include <memory>
#include <vector>

#include "text/text.h"

class CZ8X33App {
public:
    // `programName` is argv[0]; `files` are queued as a drop queues them.
    explicit CZ8X33App(const char* programName, std::vector<Text> files = {});
    ~CZ8X33App();
    CZ8X33App(const CZ8X33App&) = delete;
    CZ8X33App& operator=(const CZ8X33App&) = delete;

    // Runs the main dialog until Close, Esc or Enter ends it, or hands the
    // files to the instance already running (never a second window while it
    // lives); always false: there is no message loop after it, the program ends.
    bool InitInstance();

    QApplication& Application() { return *m_app; }
    // 1 when the running one did not take this start's files (it said so
    // on standard error); 0 otherwise.
    int ExitStatus() const { return m_exitStatus; }

private:
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> m_app;
    std::vector<Text> m_files;
    int m_exitStatus = 0;
};

// The program's arguments as full paths, byte for byte, as a drop gives them.
std::vector<Text> FilesFromArguments(int argc, char* argv[]);

// The program from start to end: the application object, the dialog until
// Close (or SIGTERM, SIGHUP, SIGINT, SIGQUIT, which close it the same way),
// then a bounded wait for the stopped worker (EndProgram). Returns the exit
// status; ends the process at once if the worker outlives the bound.
int RunProgram(int argc, char* argv[]);
