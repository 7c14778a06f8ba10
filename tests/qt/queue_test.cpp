// The queue as the user sees and fixes it: why a file waits (mark, tooltip,
// accessible description), Delete and the list's context menu during a run,
// long paths at a narrow width, and what a screen reader and the keyboard get.

#include <QAccessible>
#include <QHelpEvent>
#include <QIcon>
#include <QMenu>
#include <QToolTip>

#include "batch/scramble_file.h"
#include "codec/scramble.h"
#include "dialog_fixture.h"
#include "platform/file.h"
#include "support/os_helpers.h"
#include "ui/qt/file_list.h"
#include "ui/qt/path_label.h"

namespace qt_testing {
namespace {

using testing_support::ListFolder;
using testing_support::PatternBytes;
using testing_support::WriteFile;

constexpr WorkerSettings kQuickRetry{std::chrono::milliseconds(20)};

// A stopped pass ends at its next block boundary; instrumented builds take
// seconds over one block.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::chrono::milliseconds kPromptly{60'000};
#else
constexpr std::chrono::milliseconds kPromptly = kWorkerJoinBound;
#endif

class QueueTest : public DialogTest {
public:
    QString AccessibleDescriptionFor(const fs::path& path) const { return AccessibleDescription(path); }

protected:
    // The row showing `path`; invalid for none.
    QModelIndex RowOf(const fs::path& path) const {
        if (Rows() == 0) return {};
        const auto found = List()->model()->match(Row(0), Qt::DisplayRole, Q(path), 1, Qt::MatchExactly);
        return found.isEmpty() ? QModelIndex() : found.front();
    }
    int Failures(const fs::path& path) const {
        const QModelIndex row = RowOf(path);
        return row.isValid() ? row.data(kFailuresRole).toInt() : -1;
    }
    // What a screen reader reads for the row showing `path`.
    QString AccessibleDescription(const fs::path& path) const {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List());
        for (int i = 0; list && i < list->childCount(); ++i) {
            QAccessibleInterface* child = list->child(i);
            if (child && child->text(QAccessible::Name) == Q(path)) return child->text(QAccessible::Description);
        }
        return QStringLiteral("<no row>");
    }
    // The list's context menu over the row showing `path` (or over no row).
    std::unique_ptr<QMenu> MenuAt(const fs::path& path) {
        const QModelIndex row = path.empty() ? QModelIndex() : RowOf(path);
        const QPoint at = row.isValid() ? List()->visualRect(row).center()
                                        : QPoint(5, List()->viewport()->height() - 3);
        return dlg_->CreateListMenu(at);
    }
    static QAction* Action(QMenu& menu, const char* name) { return menu.findChild<QAction*>(QString::fromUtf8(name)); }

    // The big file's pass is under way once the bar spans its blocks.
    bool InHand(const fs::path& big, int blocks) {
        return PumpUntil(
            [&] { return Bar()->maximum() == blocks && Status()->text() == Q(big) + Utf8("파일 진행중"); });
    }
    // Holes are kept, not written, but the window pauses after each block:
    // a thousand blocks take ten seconds.
    static constexpr std::uint64_t kLargeBlocks = 1000;
    void MakeLargeFile(const fs::path& path, std::uint64_t size) {
        testing_support::WriteStampedSparseFile(path, size, SCRAMBLE_BLOCK_SIZE, PatternBytes(1 << 16, 5));
    }
};

void ExpectNotesShown(QueueTest& t, const QModelIndex& row, const fs::path& path, const char* reason) {
    ASSERT_TRUE(row.isValid());
    const int failures = row.data(kFailuresRole).toInt();
    const QString note = Utf8(reason) + QStringLiteral(" (%1").arg(failures) + Utf8("번 시도)");
    EXPECT_GE(failures, 2);
    EXPECT_EQ(row.data(Qt::ToolTipRole).toString(), Q(path) + QStringLiteral("\n") + note);
    EXPECT_EQ(t.AccessibleDescriptionFor(path), note);
    EXPECT_FALSE(row.data(Qt::DecorationRole).value<QIcon>().isNull()) << "no warning mark";
}

TEST_F(QueueTest, AFailingEntryShowsItsReasonAndCountUntilItsFileIsDone) {
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"folder", "폴더는 처리할 수 없습니다"},
        {"locked.txt", "다른 프로그램이 사용 중입니다"},
        {"missing.txt", "파일을 찾을 수 없습니다"},
    };
    WriteFile(box_ / "locked.txt", PatternBytes(10));
    z8x::platform::File holder;  // as another program holds it
    ASSERT_FALSE(z8x::platform::OpenSourceExclusive(box_ / "locked.txt", holder));
    WriteFile(box_ / "fine.txt", PatternBytes(10));
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "folder", box_ / "locked.txt", box_ / "missing.txt", box_ / "fine.txt"})));
    // A folder dropped becomes its files; one made where a queued file was is refused.
    fs::create_directory(box_ / "folder");
    EXPECT_TRUE(RowOf(box_ / "locked.txt").data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(RowOf(box_ / "locked.txt").data(Qt::ToolTipRole).toString(), Q(box_ / "locked.txt"));

    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(PumpUntil([&] {
        return Rows() == 3 && Failures(box_ / "folder") >= 2 && Failures(box_ / "locked.txt") >= 2 &&
               Failures(box_ / "missing.txt") >= 2;
    }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNotesShown(*this, RowOf(box_ / c.name), box_ / c.name, c.reason);
    }

    holder.Close();
    ASSERT_TRUE(PumpUntil([&] { return !RowOf(box_ / "locked.txt").isValid(); }));
    EXPECT_TRUE(fs::exists(box_ / "locked.txt.z8x"));
}

TEST_F(QueueTest, AFileTheUserMayNotReadSaysSo) {
    if (testing_support::RunningAsRoot()) {
        ASSERT_EQ(testing_support::RerunCurrentTestUnprivileged(), 0);
        return;
    }
    WriteFile(box_ / "secret.txt", PatternBytes(10));
    fs::permissions(box_ / "secret.txt", fs::perms::none);
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "secret.txt"})));
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(PumpUntil([&] { return Failures(box_ / "secret.txt") >= 2; }));
    ExpectNotesShown(*this, RowOf(box_ / "secret.txt"), box_ / "secret.txt", "파일을 읽을 권한이 없습니다");
}

TEST_F(QueueTest, DeleteOnTheFileInHandStopsItsPassAndTheRunGoesOn) {
    constexpr std::uint64_t kSize = kLargeBlocks * SCRAMBLE_BLOCK_SIZE;
    const fs::path big = box_ / "a-big.bin";
    MakeLargeFile(big, kSize);
    WriteFile(box_ / "b.txt", PatternBytes(100));
    ASSERT_TRUE(DropOnDialog(UrlsOf({big, box_ / "b.txt"})));
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    ASSERT_TRUE(InHand(big, kLargeBlocks + 1));

    List()->setFocus();
    List()->setCurrentIndex(RowOf(big));
    QTest::keyClick(List(), Qt::Key_Delete);
    ASSERT_TRUE(JoinWorker(kPromptly));
    Flush();
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(ListFolder(box_.root()), (std::vector<std::string>{"a-big.bin", "b.txt", "b.txt.z8x"}));
    EXPECT_EQ(fs::file_size(big), kSize);
    EXPECT_TRUE(dlg_->isVisible());
}

// What the commands do during a run is the shared layer's (tests/app) and
// the worker's (tests/batch); here, that the menu shows them and reaches them.
TEST_F(QueueTest, TheMenuShowsTheSharedItemsAndActsOnTheEntryUnderThePointer) {
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "b.txt", box_ / "c-missing.txt", box_ / "d-missing.txt"})));
    {
        auto menu = MenuAt({});  // over no row
        EXPECT_FALSE(Action(*menu, "removeEntry")->isEnabled());
        EXPECT_FALSE(Action(*menu, "openLocation")->isEnabled());
        EXPECT_TRUE(Action(*menu, "clearList")->isEnabled());
        QStringList texts;
        for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        EXPECT_EQ(texts, (QStringList{Utf8("파일 추가…\tCtrl+O"), Utf8("폴더 추가…\tCtrl+Shift+O"), QStringLiteral("-"),
                                      Utf8("목록에서 제거"), Utf8("목록 비우기"), QStringLiteral("-"),
                                      Utf8("파일 위치 열기")}));
    }
    auto menu = MenuAt(box_ / "d-missing.txt");
    EXPECT_TRUE(Action(*menu, "removeEntry")->isEnabled());
    g_listFiles.AddString((box_ / "a-dropped.txt").native());  // moves every row while the menu is open
    Action(*menu, "removeEntry")->trigger();
    Flush();
    EXPECT_EQ(ListTexts(), (QStringList{Q(box_ / "a-dropped.txt"), Q(box_ / "b.txt"), Q(box_ / "c-missing.txt")}));

    // The worker takes an entry out while its row is still drawn: the row
    // reads as no row, so the menu acts on nothing there.
    const QPoint bRow = List()->visualRect(RowOf(box_ / "b.txt")).center();
    ASSERT_TRUE(g_listFiles.DeleteEntry(g_listFiles.GetEntry(1)->id));
    EXPECT_FALSE(List()->indexAt(bRow).data().isValid());
    auto stale = dlg_->CreateListMenu(bRow);
    EXPECT_FALSE(Action(*stale, "removeEntry")->isEnabled());
    EXPECT_FALSE(Action(*stale, "openLocation")->isEnabled());
    Flush();
    EXPECT_EQ(ListTexts(), (QStringList{Q(box_ / "a-dropped.txt"), Q(box_ / "c-missing.txt")}));

    Action(*MenuAt(box_ / "c-missing.txt"), "clearList")->trigger();
    Flush();
    EXPECT_EQ(Rows(), 0);
}

TEST_F(QueueTest, OpenFileLocationIsGivenTheFullPathUnderThePointer) {
    const fs::path korean = box_ / u8"사진" / u8"바다.jpg";
    // A name that is no UTF-8: the row draws it with replacement marks, the
    // opener must still get its bytes.
    const fs::path raw = box_.root() / std::string("caf\xe9-\xff.bin");
    std::vector<Text> opened;
    dlg_->SetLocationOpener([&](const Text& path) { opened.push_back(path); });
    for (const fs::path& file : {korean, raw}) {
        SCOPED_TRACE(file.native());
        opened.clear();
        g_listFiles.ResetContent();
        g_listFiles.AddString(file.native());
        g_listFiles.AddString((box_ / "other.txt").native());
        Flush();
        Action(*MenuAt(file), "openLocation")->trigger();
        EXPECT_EQ(opened, std::vector<Text>{file.native()});
    }
}

TEST_F(QueueTest, LongPathsAreShortenedInTheMiddleWhenDrawnAndShownWholeInTheTooltip) {
    fs::path deep = box_.root();
    for (int i = 0; i < 12; ++i) deep /= u8"아주 긴 폴더 이름 " + std::u8string(1, static_cast<char8_t>(u8'a' + i));
    const fs::path file = deep / u8"보고서.docx";
    const QString full = Q(file) + Utf8("파일 진행중");
    g_staticStatus.SetWindowText(StatusText(file));
    g_listFiles.AddString(file.native());
    Flush();

    auto* status = static_cast<PathLabel*>(Status());
    EXPECT_EQ(status->text(), full);  // the control keeps the whole text
    const QString shown = status->ShownText();
    EXPECT_TRUE(shown.endsWith(Utf8("/보고서.docx파일 진행중"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(Utf8("…")));
    EXPECT_LE(status->fontMetrics().horizontalAdvance(shown), status->contentsRect().width());
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), status->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(status, &help);
    EXPECT_EQ(QToolTip::text(), full);

    FileListView* list = List();
    const QString row = list->ShownText(0);
    EXPECT_TRUE(row.endsWith(Utf8("/보고서.docx"))) << row.toStdString();
    EXPECT_TRUE(row.contains(Utf8("…")));
    EXPECT_LT(list->fontMetrics().horizontalAdvance(row), list->viewport()->width());
    EXPECT_EQ(RowText(0), Q(file));
    EXPECT_EQ(Row(0).data(Qt::ToolTipRole).toString(), Q(file));

    g_staticStatus.SetWindowText(StatusText(box_ / "a.txt"));  // fits: drawn whole
    Flush();
    EXPECT_EQ(status->ShownText(), Q(box_ / "a.txt") + Utf8("파일 진행중"));
}

TEST_F(QueueTest, AScreenReaderNamesTheListAndTheBar) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(List())->text(QAccessible::Name), Utf8("파일 목록"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Bar())->text(QAccessible::Name), Utf8("진행률"));
}

TEST_F(QueueTest, TheListShowsAFocusMarkWhileItHasTheKeyboardFocus) {
    CloseButton()->setFocus();
    Flush();
    const QImage unfocused = List()->grab().toImage();
    QTest::keyClick(dlg_.get(), Qt::Key_Tab);  // Close, then the list
    Flush();
    ASSERT_TRUE(List()->hasFocus());
    const QImage focused = List()->grab().toImage();
    const QColor highlight = List()->palette().color(QPalette::Highlight);
    EXPECT_EQ(focused.pixelColor(0, focused.height() / 2), highlight);
    EXPECT_NE(unfocused.pixelColor(0, unfocused.height() / 2), highlight);
}

}  // namespace
}  // namespace qt_testing
