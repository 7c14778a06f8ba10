// The run on the desktop's taskbar (the launcher-entry signal) and "파일 위치
// 열기" through the file manager, on a private session bus (dbus-run-session);
// and a window with no session bus at all.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <fstream>
#include <iterator>
#include <string>

#include "bus_watch.h"
#include "dialog_fixture.h"
#include "support/child_process.h"
#include "support/in_order.h"
#include "ui/qt/file_location.h"
#include "ui/qt/launcher_entry.h"

namespace qt_testing {
namespace {

using testing_support::PatternBytes;
using testing_support::WriteFile;

constexpr WorkerSettings kQuickRetry{std::chrono::milliseconds(20)};

// progress, count, visible, urgent (the run waits on failing entries alone)
struct Shown {
    double progress;
    qint64 count;
    bool visible;
    bool urgent;
    friend bool operator==(const Shown&, const Shown&) = default;
};
void PrintTo(const Shown& s, std::ostream* os) {
    *os << '{' << s.progress << ", " << s.count << ", " << s.visible << ", " << s.urgent << '}';
}

Shown ShownBy(const QVariantMap& p) {
    EXPECT_EQ(p.value(QStringLiteral("progress-visible")).toBool(), p.value(QStringLiteral("count-visible")).toBool());
    return {p.value(QStringLiteral("progress")).toDouble(), p.value(QStringLiteral("count")).toLongLong(),
            p.value(QStringLiteral("progress-visible")).toBool(), p.value(QStringLiteral("urgent")).toBool()};
}

class LauncherTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(watcher_.isConnected()) << "no session bus: run under dbus-run-session";
        ASSERT_TRUE(watcher_.connect(QString(), QString::fromUtf8(kLauncherObjectPath),
                                     QString::fromUtf8(kLauncherInterface), QStringLiteral("Update"), &watch_,
                                     SLOT(OnUpdate(QString, QVariantMap))));
    }
    void TearDown() override {
        DialogTest::TearDown();
        QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
    }

    QDBusConnection watcher_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("watcher"));
    LauncherWatch watch_;
};

TEST_F(LauncherTest, AThreeFileRunWithOneFailingShowsFilesDoneAndLeftThenClears) {
    WriteFile(box_ / "a.txt", PatternBytes(10));
    WriteFile(box_ / "c.txt", PatternBytes(10));
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "a.txt", box_ / "b-missing.txt", box_ / "c.txt"})));
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    const Shown stalled{2.0 / 3, 1, true, true};
    ASSERT_TRUE(
        PumpUntil([&] { return !watch_.updates.empty() && ShownBy(watch_.updates.back().properties) == stalled; }));
    StopWorker();
    ASSERT_TRUE(JoinWorker(10s));
    const Shown cleared{0, 0, false, false};
    ASSERT_TRUE(PumpUntil([&] { return ShownBy(watch_.updates.back().properties) == cleared; }));

    // Updates burst together may reach the UI thread as one: what was sent is
    // the run's states in order, the stalled one and the end always among them.
    const std::vector<Shown> run{{0, 3, true, false}, {1.0 / 3, 2, true, false}, stalled, cleared};
    std::vector<Shown> sent;
    for (const auto& u : watch_.updates) {
        EXPECT_EQ(u.appUri, QStringLiteral("application://z8x33.desktop"));
        const Shown s = ShownBy(u.properties);
        if (sent.empty() && !s.visible) continue;  // the window's first word, before the run
        sent.push_back(s);
    }
    EXPECT_TRUE(testing_support::FollowsInOrder(sent, run));
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], stalled);
}

// The notification is read as the desktop's notification server would get it:
// dbus-monitor on the same private bus (no server runs, so the call fails,
// which the window shrugs off).
TEST_F(LauncherTest, TheEndOfARunIsToldByANotificationWhenTheWindowIsNotActive) {
    const fs::path log = box_ / "notify.log";
    const testing_support::ChildProcess monitor(
        "/bin/sh", {"-c",
                    "exec dbus-monitor --session \"type='method_call',interface='org.freedesktop."
                    "Notifications',member='Notify'\" > '" +
                        log.string() + "'"});
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(log) && fs::file_size(log) > 0; }));  // it listens
    WriteFile(box_ / "a.txt", PatternBytes(10));
    WriteFile(box_ / "b.txt", PatternBytes(10));
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "a.txt", box_ / "b.txt"})));
    // The user has gone to another window.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    ASSERT_FALSE(dlg_->isActiveWindow());
    StartButton()->click();
    const std::string told = "string \"변환을 마쳤습니다: 2개 파일, ";
    std::string seen;
    ASSERT_TRUE(PumpUntil([&] {
        std::ifstream in(log, std::ios::binary);
        seen.assign(std::istreambuf_iterator<char>(in), {});
        return seen.find(told) != std::string::npos;
    })) << seen;
    EXPECT_NE(seen.find("string \"Z8X33\""), std::string::npos) << seen;
    EXPECT_TRUE(fs::exists(box_ / "b.txt.z8x"));
    // The status line says what the notification says, not that b.txt is still in progress.
    EXPECT_EQ(g_staticStatus.GetWindowText().rfind(TextFromUtf8("변환을 마쳤습니다: 2개 파일, "), 0), 0u);
}

TEST_F(LauncherTest, OpenFileLocationAsksTheFileManagerToShowTheFile) {
    FakeFileManager manager;
    ASSERT_TRUE(watcher_.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                        QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(watcher_.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    const fs::path file = box_ / u8"사진 모음" / u8"바다.jpg";
    OpenFileLocation(file.native());
    ASSERT_TRUE(PumpUntil([&] { return !manager.shown.empty(); }, 10s));
    EXPECT_EQ(manager.shown.front(), QStringList{QUrl::fromLocalFile(Q(file)).toString(QUrl::FullyEncoded)});
    // A name that is not UTF-8 travels as its bytes, so the file manager
    // finds that file, not one spelled with replacement marks.
    const fs::path raw = box_.root() / std::string("caf\xe9-\xff.bin");
    manager.shown.clear();
    OpenFileLocation(raw.native());
    ASSERT_TRUE(PumpUntil([&] { return !manager.shown.empty(); }, 10s));
    const QByteArray bytes(raw.native().data(), static_cast<qsizetype>(raw.native().size()));
    EXPECT_EQ(manager.shown.front(),
              QStringList{QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"))});
    EXPECT_EQ(QByteArray::fromPercentEncoding(QUrl(manager.shown.front().front()).path(QUrl::FullyEncoded).toLatin1()),
              bytes);
    watcher_.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
}

using LauncherNoBus = DialogTest;

TEST_F(LauncherNoBus, WithoutASessionBusARunWorksAndShowsNothingOnTheTaskbar) {
    ASSERT_FALSE(QDBusConnection::sessionBus().isConnected());
    WriteFile(box_ / "a.txt", PatternBytes(10));
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "a.txt"})));
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    ASSERT_TRUE(JoinWorker(10s));
    Flush();
    EXPECT_TRUE(fs::exists(box_ / "a.txt.z8x"));
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(dlg_->isVisible());
}

}  // namespace
}  // namespace qt_testing
