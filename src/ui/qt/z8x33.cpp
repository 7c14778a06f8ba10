#include "ui/qt/z8x33.h"

#include <QIcon>
#include "ui/qt/z8x33dlg.h"

namespace {
char kDefaultProgramName[] = "z8x33";
}

CZ8X33App::CZ8X33App(const char* programName) {
    // Qt keeps pointers to these for the application's whole life.
    m_argv[0] = programName != nullptr && *programName != '\0' ? const_cast<char*>(programName) : kDefaultProgramName;
    m_app = std::make_unique<QApplication>(m_argc, m_argv);
    QApplication::setApplicationName(QStringLiteral("Z8X33"));
    QApplication::setApplicationVersion(QStringLiteral(Z8X_VERSION));
    // Matches res/z8x33.desktop, so desktops show its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("z8x33"));
    QApplication::setWindowIcon(LoadMainFrameIcon());
}

CZ8X33App::~CZ8X33App() = default;

bool CZ8X33App::InitInstance() {
    CZ8X33Dlg dlg;
    dlg.exec();  // the result is not used
    return false;
}
