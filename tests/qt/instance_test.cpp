// One Z8X33 per user session: files on the command line join the queue, and a
// later start hands its files to the window already open, byte for byte.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QLocalServer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch/worker.h"
#include "controls/shared_controls.h"
#include "resource.h"
#include "support/child_process.h"
#include "support/os_helpers.h"
#include "support/sandbox.h"
#include "support/shared_state.h"
#include "support/wait_until.h"
#include "ui/qt/instance_channel.h"
#include "ui/qt/z8x33.h"
#include "ui/qt/z8x33dlg.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testing_support;

// Paths a file manager may pass: Korean, bytes that are not UTF-8, and longer
// than the 260 characters of old.
const std::vector<Text> kOddPaths = {
    "/home/사용자/보고서.docx.z8x",
    "/data/caf\xe9-\xff\xfe.bin",
    "/data/" + std::string(150, 'a') + "/" + std::string(150, 'b'),
};

fs::path ProgramPath() { return fs::path(Z8X_PROGRAM); }

std::vector<fs::path> AsArguments(const std::vector<Text>& paths) { return {paths.begin(), paths.end()}; }

// Runs the application's dialog, calling `poll` on its UI thread every few
// milliseconds until it returns true; then closes the dialog.
void RunAppUntil(CZ8X33App& app, const std::function<bool(CZ8X33Dlg&)>& poll) {
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<CZ8X33Dlg*>(QApplication::activeModalWidget());
        if (dlg == nullptr || !dlg->isVisible()) return;
        if (poll(*dlg)) dlg->OnBnClickedCancel();
    });
    timer.start(5);
    QTimer::singleShot(60'000, [] { QApplication::exit(1); });  // a safety net only
    EXPECT_FALSE(app.InitInstance());
}

QStringList ListTexts(const CZ8X33Dlg& dlg) {
    auto* list = qobject_cast<QAbstractItemView*>(dlg.GetDlgItem(IDC_FILE_LIST));
    QStringList texts;
    for (int i = 0; list != nullptr && i < list->model()->rowCount(); ++i)
        texts << list->model()->index(i, 0).data().toString();
    return texts;
}

class Instance : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        ResetSharedState();
    }
    void TearDown() override {
        StopWorker();
        EXPECT_TRUE(JoinWorker(10s));
        ResetSharedState();
    }
};

TEST_F(Instance, FilesGivenAsArgumentsAreQueuedSortedAndNothingStarts) {
    CZ8X33App app("z8x33", {"/q/c.txt", "/q/a.txt.z8x", "/q/b", "/q/a.txt.z8x"});
    QStringList shown;
    bool started = true;
    RunAppUntil(app, [&](CZ8X33Dlg& dlg) {
        QCoreApplication::processEvents();
        shown = ListTexts(dlg);
        started = g_hWorkerThread.IsActive() || g_bRunning.load() != 0;
        return shown.size() == 4;
    });
    EXPECT_EQ(shown, (QStringList{"/q/a.txt.z8x", "/q/a.txt.z8x", "/q/b", "/q/c.txt"}));
    EXPECT_FALSE(started);
}

// Runs the program through the shell as a terminal user would; its status.
int RunInShell(const std::string& command, const fs::path& out, const fs::path& err) {
    const std::string line = command + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Answered before any window: a terminal with no display gets them too.
TEST(Arguments, HelpAndVersionArePrintedWithoutADisplay) {
    Sandbox box;
    const std::string program = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb LANGUAGE=C LC_ALL=C '" +
                                ProgramPath().string() + "'";
    const struct {
        const char* arguments;
        int status;
        const char* out;  // what standard output starts with
        const char* err;
    } kCases[] = {
        {"--version", 0, "z8x33 " Z8X_VERSION "\n", ""},
        {"-reverse /q/a.txt -V", 0, "z8x33 " Z8X_VERSION "\n", ""},
        {"--help", 0, "Usage: z8x33 [OPTION]... [--] [FILE]...\n", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(RunInShell(program + " " + c.arguments, box / "out", box / "err"), c.status);
        EXPECT_EQ(Contents(box / "out").rfind(c.out, 0), 0u) << Contents(box / "out");
        EXPECT_EQ(Contents(box / "err"), c.err);
    }
}

// Qt takes its own options (which need its display: offscreen here); an
// unknown one is refused, and after "--" every argument is a file.
TEST(Arguments, AMisuseEndsWithStatus2AndAnUnreadableListWith1) {
    Sandbox box;
    const std::string program = "QT_QPA_PLATFORM=offscreen LANGUAGE=C LC_ALL=C '" + ProgramPath().string() + "'";
    EXPECT_EQ(RunInShell(program + " -reverse -style fusion -bogus -- -style", box / "out", box / "err"), 2);
    EXPECT_EQ(Contents(box / "err"), "z8x33: unrecognized option '-bogus'\nTry 'z8x33 --help' for more information.\n");
    EXPECT_EQ(RunInShell(program + " --files-from", box / "out", box / "err"), 2);
    EXPECT_EQ(Contents(box / "err"),
              "z8x33: option '--files-from' requires an argument\n"
              "Try 'z8x33 --help' for more information.\n");
    EXPECT_EQ(RunInShell(program + " --files-from '" + (box / "none").string() + "'", box / "out", box / "err"), 1);
    EXPECT_EQ(Contents(box / "err"), "z8x33: cannot read the list of files '" + (box / "none").string() + "'\n");
}

// The second start is the real program, as a file manager would run it.
TEST_F(Instance, ALaterStartHandsItsFilesToTheOpenWindowAndEnds) {
    CZ8X33App app("z8x33");
    std::optional<ChildProcess> second;
    int secondStatus = -2;
    QStringList shown;
    RunAppUntil(app, [&](CZ8X33Dlg& dlg) {
        if (!second) second.emplace(ProgramPath(), AsArguments(kOddPaths));
        if (secondStatus == -2 && !second->Running()) secondStatus = second->Wait();
        shown = ListTexts(dlg);
        return secondStatus != -2 && shown.size() == 3;
    });
    EXPECT_EQ(secondStatus, 0);
    std::vector<Text> queued = g_listFiles.Snapshot();
    std::vector<Text> expected = kOddPaths;
    std::sort(queued.begin(), queued.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(queued, expected);
}

// What a file manager's menu starts: Qt's options, a list of names no shell
// would pass whole, and names that look like options after "--"; exactly
// those arrive, each once, and nothing starts without --start.
TEST_F(Instance, ALaterStartsListAndNamesAfterDoubleDashArriveExactly) {
    Sandbox box;
    std::vector<Text> listed;
    for (int i = 0; i < 3000; ++i) {
        std::string name = std::to_string(i);
        name.append(" 'a\"b\nc $HOME `id` \xff-");
        listed.push_back((box / name).native());
    }
    listed.push_back((box / "-rf").native());
    {
        std::ofstream list(box / "list", std::ios::binary);
        for (const Text& path : listed) list << path << '\0';
    }
    const std::vector<fs::path> arguments = {"-reverse",   "-style", "fusion",    "--files-from",
                                             box / "list", "--",     "/q/-style", "/q/--version"};
    std::vector<Text> expected = listed;
    expected.push_back("/q/-style");
    expected.push_back("/q/--version");

    CZ8X33App app("z8x33");
    std::optional<ChildProcess> later;
    int laterStatus = -2;
    bool started = false;
    RunAppUntil(app, [&](CZ8X33Dlg&) {
        if (!later) later.emplace(ProgramPath(), arguments);
        if (laterStatus == -2 && !later->Running()) laterStatus = later->Wait();
        started = started || g_hWorkerThread.IsActive() || g_bRunning.load() != 0;
        return laterStatus != -2 && g_listFiles.GetCount() == static_cast<int>(expected.size());
    });
    EXPECT_EQ(laterStatus, 0);
    std::vector<Text> queued = g_listFiles.Snapshot();
    std::sort(queued.begin(), queued.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(queued, expected);
    EXPECT_FALSE(started);
}

// --start on a later start begins the run in the open window.
TEST_F(Instance, ALaterStartWithStartBeginsTheRun) {
    CZ8X33App app("z8x33", {"/q/mine.txt"});
    std::optional<ChildProcess> later;
    int laterStatus = -2;
    bool started = false;
    RunAppUntil(app, [&](CZ8X33Dlg&) {
        if (!later) later.emplace(ProgramPath(), std::vector<fs::path>{"--start", "/q/later.txt"});
        if (laterStatus == -2 && !later->Running()) laterStatus = later->Wait();
        started = started || g_hWorkerThread.IsActive() || g_bRunning.load() != 0;
        return laterStatus != -2 && started;
    });
    EXPECT_EQ(laterStatus, 0);
    EXPECT_TRUE(started);
}

// A killed instance leaves its socket behind; the next start takes its place.
TEST_F(Instance, ASocketLeftByAKilledInstanceDoesNotStopTheNextStart) {
    const QString socket = InstanceChannel::DefaultSocketPath();
    ASSERT_FALSE(socket.isEmpty());
    {
        ChildProcess first(ProgramPath(), {});
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(socket.toStdString()) || !first.Running(); }));
        ASSERT_TRUE(first.Running());
        first.Kill();
    }
    ASSERT_TRUE(fs::exists(socket.toStdString()));

    CZ8X33App app("z8x33", {"/q/mine.txt"});
    std::optional<ChildProcess> later;
    int laterStatus = -2;
    RunAppUntil(app, [&](CZ8X33Dlg&) {
        if (!later) later.emplace(ProgramPath(), std::vector<fs::path>{"/q/later.txt"});
        if (laterStatus == -2 && !later->Running()) laterStatus = later->Wait();
        return laterStatus != -2 && g_listFiles.GetCount() == 2;
    });
    EXPECT_EQ(laterStatus, 0);
    EXPECT_EQ(g_listFiles.Snapshot(), (std::vector<Text>{"/q/later.txt", "/q/mine.txt"}));
}

// Another user on the machine must not feed this user's queue. The same
// probe run as this user does, so it is the user that is refused.
TEST_F(Instance, AnotherUsersProcessCannotHandOverFiles) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run a process as another user";
    CZ8X33App app("z8x33");
    const fs::path socket = InstanceChannel::DefaultSocketPath().toStdString();
    // The probe where the other user can run it (the build tree may be under /root).
    Sandbox shared;
    fs::permissions(shared.root(), fs::perms::all);
    fs::copy_file(Z8X_HAND_OVER_PROBE, shared / "probe");
    const std::vector<fs::path> asOther = {"--reuid=65534",  "--regid=65534", "--clear-groups",
                                           shared / "probe", socket,          "/from/another/user"};
    std::optional<ChildProcess> other, same;
    int otherStatus = -2, sameStatus = -2;
    RunAppUntil(app, [&](CZ8X33Dlg&) {
        if (!other) other.emplace("/usr/bin/setpriv", asOther);
        if (otherStatus == -2 && !other->Running()) otherStatus = other->Wait();
        if (otherStatus == -2) return false;
        if (!same) same.emplace(shared / "probe", std::vector<fs::path>{socket, "/from/this/user"});
        if (sameStatus == -2 && !same->Running()) sameStatus = same->Wait();
        return sameStatus != -2 && g_listFiles.GetCount() > 0;
    });
    EXPECT_EQ(otherStatus, 1);
    EXPECT_EQ(sameStatus, 0);
    EXPECT_EQ(g_listFiles.Snapshot(), std::vector<Text>{"/from/this/user"});
}

// More paths than a command line holds, from a start of the channel's own,
// all into the one window.
TEST_F(Instance, AHandOverOf100001PathsReachesTheOneWindowWhole) {
    CZ8X33App app("z8x33");
    const fs::path socket = InstanceChannel::DefaultSocketPath().toStdString();
    std::optional<ChildProcess> later;
    int laterStatus = -2;
    RunAppUntil(app, [&](CZ8X33Dlg&) {
        if (!later) later.emplace(Z8X_HAND_OVER_PROBE, std::vector<fs::path>{socket, "--many", "100001", "/q/"});
        if (laterStatus == -2 && !later->Running()) laterStatus = later->Wait();
        return laterStatus != -2 && g_listFiles.GetCount() == 100'001;
    });
    EXPECT_EQ(laterStatus, 0);
    ASSERT_EQ(g_listFiles.GetCount(), 100'001);
    Text first, last;
    ASSERT_TRUE(g_listFiles.GetText(0, first));
    ASSERT_TRUE(g_listFiles.GetText(100'000, last));
    EXPECT_EQ(first, "/q/000000001");
    EXPECT_EQ(last, "/q/000100001");
}

// A window that lives but does not answer (here: a socket nobody reads): the
// later start names its files on standard error and ends, with no window of
// its own.
TEST_F(Instance, ALaterStartTheWindowDoesNotAnswerSaysSoAndOpensNoSecondWindow) {
    int argc = 1;
    char name[] = "z8x33-test";
    char* argv[] = {name, nullptr};
    QCoreApplication core(argc, argv);
    QLocalServer deaf;
    const QString socket = InstanceChannel::DefaultSocketPath();
    ASSERT_FALSE(socket.isEmpty());
    QLocalServer::removeServer(socket);
    ASSERT_TRUE(deaf.listen(socket));

    Sandbox box;
    const fs::path err = box / "err.txt";
    std::string command = "'";
    command.append(ProgramPath().string()).append("' /q/a.txt '/q/b c.txt' 2>'").append(err.string()).append("'");
    const auto started = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(err);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(said, "Z8X33: the window already open did not take these files:\n  /q/a.txt\n  /q/b c.txt\n");
}

// The window stalls past the later start's patience: that start says the
// files were not taken, so the window, once it wakes, must not queue them.
TEST_F(Instance, FilesOfALaterStartThatGaveUpAreNotQueuedWhenTheWindowWakes) {
    int argc = 1;
    char name[] = "z8x33-test";
    char* argv[] = {name, nullptr};
    QCoreApplication core(argc, argv);
    Sandbox box;
    const QString socket = QString::fromStdString((box / "stalled.socket").string());
    InstanceChannel window(socket);
    ASSERT_TRUE(window.Listen());
    std::vector<std::vector<Text>> queued;
    QObject::connect(&window, &InstanceChannel::HandedOver,
                     [&](const std::vector<Text>& paths) { queued.push_back(paths); });
    // The window's thread is busy here: it answers nothing until the start gave up.
    InstanceChannel later(socket);
    EXPECT_EQ(later.HandOver({"/q/a.txt"}), HandOverResult::NoAnswer);
    const auto until = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(queued.empty());
}

// Where the turn between starts cannot be taken (its lock file cannot be
// made), a socket that does not answer yet may be another start's becoming
// the first: it is not removed as a dead one's.
TEST_F(Instance, WithoutTheTurnASocketThatDoesNotAnswerYetIsLeftInPlace) {
    int argc = 1;
    char name[] = "z8x33-test";
    char* argv[] = {name, nullptr};
    QCoreApplication core(argc, argv);
    Sandbox box;
    const fs::path socketPath = box / "busy.socket";
    fs::create_directory(box / "busy.socket.lock");  // no lock can be held there
    // Bound, not yet listening: connections are refused, as from a start between the two.
    const int bound = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(bound, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(bound, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    struct stat before {};
    ASSERT_EQ(::stat(socketPath.c_str(), &before), 0);
    InstanceChannel start(QString::fromStdString(socketPath.string()));
    EXPECT_EQ(start.HandOverOrListen({"/q/a.txt"}), HandOverResult::NobodyThere);
    struct stat after {};
    ASSERT_EQ(::stat(socketPath.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    ::close(bound);
}

// A window that is ending closes a later start's connection unanswered: that
// start is the first now, not one the window refused.
TEST_F(Instance, AWindowThatHangsUpUnansweredIsNobodyThere) {
    Sandbox box;
    const fs::path socketPath = box / "ending.socket";
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 1), 0);
    std::thread ending([listening] {
        const int connection = ::accept(listening, nullptr, nullptr);
        char some[16];
        // Hangs up once the start has begun to send, before any answer.
        if (::read(connection, some, sizeof some) < 0) std::perror("read");
        ::close(connection);
    });
    int argc = 1;
    char name[] = "z8x33-test";
    char* argv[] = {name, nullptr};
    QCoreApplication core(argc, argv);
    InstanceChannel later(QString::fromStdString(socketPath.string()));
    EXPECT_EQ(later.HandOver({"/q/a.txt"}), HandOverResult::NobodyThere);
    ending.join();
    ::close(listening);
}

}  // namespace
