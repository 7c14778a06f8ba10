#include "ui/qt/z8x33.h"

#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/full_path.h"
#include "app/hand_over.h"
#include "app/main_dialog_presenter.h"
#include "ui/qt/instance_channel.h"
#include "ui/qt/termination_watcher.h"
#include "ui/qt/z8x33dlg.h"

namespace {
char kDefaultProgramName[] = "z8x33";
}

CZ8X33App::CZ8X33App(const char* programName, std::vector<Text> files) : m_files(std::move(files)) {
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

std::vector<Text> FilesFromArguments(int argc, char* argv[]) {
    std::vector<Text> files;
    for (int i = 1; i < argc; ++i) files.push_back(FullPathOf(std::filesystem::path(argv[i])));
    return files;
}

bool CZ8X33App::InitInstance() {
    InstanceChannel channel;
    switch (channel.HandOverOrListen(m_files)) {
        case HandOverResult::Taken: return false;  // the running one has them now
        case HandOverResult::NoAnswer:
            // One window runs: a second must not open over it.
            std::fputs(HandOverFailureMessage(m_files).c_str(), stderr);
            m_exitStatus = 1;
            return false;
        case HandOverResult::NobodyThere: break;
    }

    CZ8X33Dlg dlg;
    dlg.AddPaths(m_files);
    QObject::connect(&channel, &InstanceChannel::HandedOver, &dlg,
                     [&dlg](const std::vector<Text>& paths) { dlg.OnHandOver(paths); });
    // A session that ends, a terminal's Ctrl+C: all close the window as Close does.
    const TerminationWatcher watcher([&dlg] { dlg.OnBnClickedCancel(); });
    dlg.exec();  // the result is not used
    // Before the window's parts go (a walk may take a moment to leave): a
    // later start meanwhile is not kept waiting to be told nothing was taken.
    channel.StopListening();
    return false;
}

int RunProgram(int argc, char* argv[]) {
    {
        CZ8X33App theApp(argc > 0 ? argv[0] : nullptr, FilesFromArguments(argc, argv));
        theApp.InitInstance();  // false: no message loop follows, the program ends
        if (theApp.ExitStatus() != 0) return theApp.ExitStatus();
    }
    // Close asked the worker to stop; it leaves the file in hand at its next
    // block boundary, writing nothing. Should it still run past the bound, end
    // at once rather than destroy statics under a live thread.
    const ProgramEnd end = EndProgram();
    if (!end.workerEnded) std::quick_exit(end.exitStatus);
    return end.exitStatus;
}
