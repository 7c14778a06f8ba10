#include "ui/qt/z8x33.h"

#include <QIcon>
#include <cstdlib>

#include "batch/worker.h"
#include "ui/qt/termination_watcher.h"
#include "ui/qt/z8x33dlg.h"

namespace {
char kDefaultProgramName[] = "z8x33";
}

CZ8X33App::CZ8X33App(const char* programName) {
    // Qt keeps pointers to these for the application's whole life.
    m_argv[0] = programName != nullptr && *programName != '\0' ? const_cast<char*>(programName) : kDefaultProgramName;
    m_app = std::make_unique<QApplication>(m_argc, m_argv);
    QApplication::setApplicationName(QStringLiteral("Z8X33"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.1"));
    // Matches res/z8x33.desktop, so desktops show its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("z8x33"));
    QApplication::setWindowIcon(LoadMainFrameIcon());
}

CZ8X33App::~CZ8X33App() = default;

bool CZ8X33App::InitInstance() {
    CZ8X33Dlg dlg;
    // A session that ends, a terminal's Ctrl+C: all close the window as Close does.
    const TerminationWatcher watcher([&dlg] { dlg.OnBnClickedCancel(); });
    dlg.exec();  // the result is not used
    return false;
}

int RunProgram(const char* programName) {
    {
        CZ8X33App theApp(programName);
        theApp.InitInstance();  // false: no message loop follows, the program ends
    }
    // Close asked the worker to stop; it leaves the file in hand at its next
    // block boundary, writing nothing. Should it still run past the bound, end
    // at once rather than destroy statics under a live thread.
    if (!JoinWorker(kWorkerJoinBound)) std::quick_exit(EXIT_SUCCESS);
    return EXIT_SUCCESS;
}
