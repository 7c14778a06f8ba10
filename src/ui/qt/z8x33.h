#pragma once
// CZ8X33App: the application object. It owns the QApplication, runs
// the main dialog modally and then tells its caller to end the program. Its
// arguments (app/start_arguments.h) are files to queue, as a file manager
// passes them, after Qt took its own options; it stores no settings. One runs per user session: a later start hands its
// files to the running one and ends.

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "text/text.h"

class CZ8X33App {
public:
    // `programName` is argv[0]; `files` are queued as a drop queues them.
    // `toolkitArguments`: arguments Qt may take its own options from.
    explicit CZ8X33App(const char* programName, std::vector<Text> files = {},
                       std::vector<std::string> toolkitArguments = {});
    ~CZ8X33App();
    CZ8X33App(const CZ8X33App&) = delete;
    CZ8X33App& operator=(const CZ8X33App&) = delete;

    // The program's one start (app/start_up.h): hands the files to the
    // instance already running, or runs the main dialog until Close, Esc or
    // Enter ends it and waits for the worker, bounded (the process ends at
    // once past the bound). Always false: there is no message loop after it,
    // the program ends.
    bool InitInstance();

    QApplication& Application() { return *m_app; }
    // The toolkit arguments Qt did not take, in their order.
    std::vector<Text> ArgumentsLeft() const;
    // What InitInstance queues, and whether the run starts once it is queued.
    void SetFiles(std::vector<Text> files, bool startAtOnce);
    // 1 when the running one did not take this start's files (it said so
    // on standard error), or the worker outlived the bound; 0 otherwise.
    int ExitStatus() const { return m_exitStatus; }

private:
    // Qt keeps argc and argv for the application's whole life.
    std::vector<std::string> m_arguments;
    std::vector<char*> m_argv;
    int m_argc = 1;
    std::unique_ptr<QApplication> m_app;
    std::vector<Text> m_files;
    bool m_startAtOnce = false;
    int m_exitStatus = 0;
};

// The program from start to end: --help and --version answered before any
// window (no display needed), Qt's options given to Qt (never those after
// "--"), the application object, the dialog until
// Close (or SIGTERM, SIGHUP, SIGINT, SIGQUIT, which close it the same way),
// then a bounded wait for the stopped worker (EndProgram). Returns the exit
// status; ends the process at once if the worker outlives the bound.
int RunProgram(int argc, char* argv[]);
