#include "ui/qt/z8x33.h"

#include <QIcon>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/hand_over.h"
#include "app/start_arguments.h"
#include "app/start_up.h"
#include "ui/qt/instance_channel.h"
#include "ui/qt/termination_watcher.h"
#include "ui/qt/z8x33dlg.h"

namespace {
const char kDefaultProgramName[] = "z8x33";
}

CZ8X33App::CZ8X33App(const char* programName, std::vector<Text> files, std::vector<std::string> toolkitArguments)
    : m_files(std::move(files)) {
    m_arguments.emplace_back(programName != nullptr && *programName != '\0' ? programName : kDefaultProgramName);
    for (std::string& argument : toolkitArguments) m_arguments.push_back(std::move(argument));
    for (std::string& argument : m_arguments) m_argv.push_back(argument.data());
    m_argc = static_cast<int>(m_argv.size());
    m_argv.push_back(nullptr);
    // Takes its own options out of m_argv (and counts m_argc down).
    m_app = std::make_unique<QApplication>(m_argc, m_argv.data());
    QApplication::setApplicationName(QStringLiteral("Z8X33"));
    QApplication::setApplicationVersion(QStringLiteral(Z8X_VERSION));
    // Matches res/z8x33.desktop, so desktops show its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("z8x33"));
    QApplication::setWindowIcon(LoadMainFrameIcon());
}

CZ8X33App::~CZ8X33App() = default;

std::vector<Text> CZ8X33App::ArgumentsLeft() const {
    std::vector<Text> left;
    for (int i = 1; i < m_argc; ++i) left.emplace_back(m_argv[static_cast<std::size_t>(i)]);
    return left;
}

void CZ8X33App::SetFiles(std::vector<Text> files, bool startAtOnce) {
    m_files = std::move(files);
    m_startAtOnce = startAtOnce;
}

bool CZ8X33App::InitInstance() {
    InstanceChannel channel;
    StartPieces pieces;
    pieces.handOver = [&channel](const std::vector<Text>& files, bool startAtOnce) {
        return channel.HandOverOrListen(files, startAtOnce);
    };
    pieces.runWindow = [&channel](std::vector<Text> files, bool startAtOnce) {
        CZ8X33Dlg dlg;
        // Moved in: 100,000 paths of a --files-from list are not kept a
        // second time while the window runs.
        dlg.AddPaths(std::move(files));
        QObject::connect(&channel, &InstanceChannel::HandedOver, &dlg,
                         [&dlg](const std::vector<Text>& paths, bool start) { dlg.OnHandOver(paths, start); });
        // Once the window runs, as a press on 시작 would.
        if (startAtOnce) QTimer::singleShot(0, &dlg, [&dlg] { dlg.OnBnClickedStart(); });
        // A session that ends, a terminal's Ctrl+C: all close the window as Close does.
        const TerminationWatcher watcher([&dlg] { dlg.OnBnClickedCancel(); });
        dlg.exec();  // the result is not used
        // Before the window's parts go (a walk may take a moment to leave): a
        // later start meanwhile is not kept waiting to be told nothing was taken.
        channel.StopListening();
    };
    pieces.sayOnStandardError = [](const std::string& utf8) { std::fputs(utf8.c_str(), stderr); };
    pieces.endProcessNow = [](int status) { std::quick_exit(status); };
    m_exitStatus = RunStartUp(std::exchange(m_files, {}), m_startAtOnce, pieces);
    return false;
}

namespace {

int Print(std::FILE* stream, const std::string& text, int status) {
    const bool written = std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
    return written || status != 0 ? status : 1;
}

}  // namespace

int RunProgram(int argc, char* argv[]) {
    const std::vector<Text> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Before Qt: a terminal with no display asks for these too.
    const StartArguments early = ParseStartArguments(arguments);
    if (early.action == StartArguments::Action::Help) return Print(stdout, StartUsage("z8x33"), 0);
    if (early.action == StartArguments::Action::Version) {
        return Print(stdout, StartVersion("z8x33", Z8X_VERSION), 0);
    }
    const auto endOfOptions = std::find(arguments.begin(), arguments.end(), Text("--"));
    CZ8X33App theApp(argc > 0 ? argv[0] : nullptr, {}, std::vector<std::string>(arguments.begin(), endOfOptions));
    std::vector<Text> left = theApp.ArgumentsLeft();
    left.insert(left.end(), endOfOptions, arguments.end());
    const StartArguments parsed = ParseStartArguments(left);
    if (parsed.action != StartArguments::Action::OpenWindow) {
        return Print(stderr, StartMisuse("z8x33", parsed.error), kStartMisusedStatus);
    }
    std::vector<Text> files;
    std::string error;
    if (!ResolveStartPaths(parsed.sources, files, error)) return Print(stderr, "z8x33: " + error + "\n", 1);
    theApp.SetFiles(std::move(files), parsed.startAtOnce);
    theApp.InitInstance();  // false: no message loop follows, the program ends
    return theApp.ExitStatus();
}
