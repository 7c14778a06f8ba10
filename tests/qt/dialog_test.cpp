// The main dialog without a run: how it opens, its layout, drops and keys.

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QWindow>

#include "app/elapsed_clock.h"
#include "dialog_fixture.h"
#include "i18n/translate.h"
#include "support/rc_template.h"

namespace qt_testing {
namespace {

using testing_support::PatternBytes;
using testing_support::WriteFile;

TEST_F(DialogTest, OpensWithTheInitialLabelsAnEmptyListAnEmptyBarAndTheFocusOnClose) {
    EXPECT_EQ(Status()->text(), Utf8("진행상태"));
    EXPECT_EQ(Elapsed()->text(), Utf8("진행시간"));
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Bar()->value(), Bar()->minimum());
    EXPECT_EQ(dlg_->focusWidget(), CloseButton());
    EXPECT_TRUE(CloseButton()->isDefault());
}

TEST_F(DialogTest, OpensAtTheTemplatesSizeResizableWithATitleBarWithoutButtons) {
    EXPECT_EQ(dlg_->windowTitle(), QStringLiteral("Z8X33"));
    const Qt::WindowFlags flags = dlg_->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);  // a window of its own: a taskbar entry
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    // A screen with room for it: exactly the template's size, and the user
    // may make it larger or smaller.
    const QSize size = MapDialogSize(kTemplateSize, dlg_->BaseUnits());
    EXPECT_EQ(dlg_->size(), size);
    EXPECT_LT(dlg_->minimumWidth(), size.width());
    EXPECT_LT(dlg_->minimumHeight(), size.height());
    EXPECT_GT(dlg_->maximumWidth(), size.width());
    EXPECT_GT(dlg_->maximumHeight(), size.height());
    EXPECT_FALSE(dlg_->windowIcon().isNull());
    EXPECT_TRUE(dlg_->acceptDrops());
}

TEST_F(DialogTest, PlacesEveryControlOfTheTemplateWithItsText) {
    const DialogBaseUnits units = dlg_->BaseUnits();
    // The dialog font's base units: Windows' rule over the font's own metrics.
    const QFontMetrics metrics(dlg_->font());
    EXPECT_EQ(units.y, metrics.height());
    EXPECT_EQ(
        units.x,
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) /
            2);

    ASSERT_EQ(TemplateControls().size(), 9u);
    for (const TemplateControl& control : TemplateControls()) {
        SCOPED_TRACE(control.objectName);
        auto* widget = dlg_->findChild<QWidget*>(QString::fromUtf8(control.objectName));
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->isVisible());
        EXPECT_EQ(widget->geometry(), MapDialogRect(QRect(control.x, control.y, control.cx, control.cy), units));
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(control.text));
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // The two working labels show their controls, which start with the template's texts.
            EXPECT_EQ(label->text(), QString::fromUtf8(control.text));
            const Qt::Alignment horizontal = control.kind == ControlKind::RightText ? Qt::AlignRight : Qt::AlignLeft;
            EXPECT_TRUE(label->alignment() & horizontal);
            EXPECT_EQ(bool(label->alignment() & Qt::AlignVCenter), control.centreVertically);
        }
    }
    // The window against res/z8x33.rc itself, read by the tests' own reader:
    // the one source of the layout, control by control.
    const auto script = testing_support::ReadRcTemplate(Z8X_RC_FILE, "IDD_Z8X33_DIALOG");
    ASSERT_EQ(script.controls.size(), TemplateControls().size());
    for (std::size_t i = 0; i < script.controls.size(); ++i) {
        const auto& control = script.controls[i];
        SCOPED_TRACE(control.id);
        const auto* widget = dlg_->findChild<QWidget*>(QString::fromUtf8(TemplateControls()[i].objectName));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), MapDialogRect(QRect(control.x, control.y, control.cx, control.cy), units));
    }
    EXPECT_EQ(dlg_->size(), MapDialogSize(QSize(script.width, script.height), units));
    EXPECT_EQ(CloseButton()->text(), Utf8("닫기"));
    EXPECT_EQ(StartButton()->text(), Utf8("시작"));
}

TEST_F(DialogTest, DialogUnitsConvertAsWindowsDoes) {
    // With the classic 8-point MS Sans Serif base units (6, 13).
    const DialogBaseUnits classic{6, 13};
    EXPECT_EQ(MapDialogSize(QSize(486, 260), classic), QSize(729, 423));
    EXPECT_EQ(MapDialogRect(QRect(4, 3, 239, 11), classic), QRect(6, 5, 359, 18));
    EXPECT_EQ(MapDialogRect(QRect(430, 220, 50, 33), classic), QRect(645, 358, 75, 53));
}

// Each language's texts fit the template's controls unclipped (the test runs
// again at twice the scale, tests/qt/CMakeLists.txt).
TEST_F(DialogTest, EachLanguagesTextsFitTheirControls) {
    for (const char* language : {"C", "en"}) {
        SCOPED_TRACE(language);
        z8x::i18n::UseLanguages({language});
        dlg_.reset();
        dlg_ = std::make_unique<CZ8X33Dlg>();
        dlg_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_.get()));
        const QFontMetrics metrics(dlg_->font());
        EXPECT_TRUE(metrics.inFont(QChar(0xC9C4)));  // 진: the paths dropped may be Korean
        for (const TemplateControl& control : TemplateControls()) {
            if (*control.text == '\0') continue;
            SCOPED_TRACE(control.objectName);
            auto* widget = dlg_->findChild<QWidget*>(QString::fromUtf8(control.objectName));
            ASSERT_NE(widget, nullptr);
            const QString text = QString::fromUtf8(Tr(control.text));
            if (std::string_view(language) != "C") {
                EXPECT_NE(text, QString::fromUtf8(control.text)) << "untranslated";
            }
            EXPECT_LE(metrics.horizontalAdvance(text), widget->width()) << text.toStdString();
            EXPECT_LE(metrics.height(), widget->height());
        }
        // The longest elapsed text a day's run can show.
        const QString elapsed = ToQString(ElapsedText(86400));
        EXPECT_LE(metrics.horizontalAdvance(elapsed), Elapsed()->width()) << elapsed.toStdString();
    }
    z8x::i18n::UseLanguages({"C"});
}

TEST_F(DialogTest, KoreanTextsHaveAKoreanFont) {
    const QString family = QFontInfo(dlg_->font()).family();
    EXPECT_TRUE(family == QStringLiteral("NanumGothic") || family.startsWith(QStringLiteral("Noto Sans CJK")))
        << family.toStdString() << ": install fonts-nanum or fonts-noto-cjk";
}

TEST_F(DialogTest, TabOrderIsTheTemplateOrder) {
    QWidget* w = CloseButton();
    std::vector<QWidget*> order;
    for (int i = 0; i < 3; ++i) {
        order.push_back(w);
        do w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || w == dlg_.get());
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{CloseButton(), List(), StartButton()}));
    EXPECT_EQ(w, CloseButton());
    for (auto* label : dlg_->findChildren<QLabel*>()) EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Bar()->focusPolicy(), Qt::NoFocus);
}

TEST_F(DialogTest, ThreeFilesDroppedAtOnceAppearSorted) {
    for (const char* name : {"c.txt", "a.txt", "B.txt"}) WriteFile(box_ / name, PatternBytes(10));
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "c.txt", box_ / "a.txt", box_ / "B.txt"})));
    EXPECT_EQ(lastDropAction_, Qt::CopyAction);  // never a move: the source keeps its file
    EXPECT_EQ(ListTexts(), (QStringList{Q(box_ / "a.txt"), Q(box_ / "B.txt"), Q(box_ / "c.txt")}));
    EXPECT_EQ(g_listFiles.Snapshot(),
              (std::vector<Text>{(box_ / "a.txt").native(), (box_ / "B.txt").native(), (box_ / "c.txt").native()}));
}

TEST_F(DialogTest, FoldersBecomeTheirFilesOnceAndDroppedDuplicatesAndKoreanNamesAreAddedAsTheyCome) {
    fs::create_directory(box_ / "폴더");
    WriteFile(box_ / "폴더" / "안.txt", PatternBytes(10));
    WriteFile(box_ / "보고서.txt", PatternBytes(10));
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "보고서.txt", box_ / "폴더"})));
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "보고서.txt"})));
    // A folder's URL may end in a slash; it is the same folder.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(Q(box_ / "폴더") + QLatin1Char('/'))});
    ASSERT_TRUE(DropOnDialog(mime));
    // The folders' files come from a walk off the UI thread; a folder's file
    // already queued (the folder dropped again) is not queued twice.
    ASSERT_TRUE(PumpUntil([&] { return Rows() == 3; }));
    PumpUntil([] { return false; }, 300ms);  // the second walk is done well within it
    EXPECT_EQ(g_listFiles.Snapshot(), (std::vector<Text>{(box_ / "보고서.txt").native(), (box_ / "보고서.txt").native(),
                                                         (box_ / "폴더" / "안.txt").native()}));
    EXPECT_EQ(RowText(0), Q(box_ / "보고서.txt"));
}

TEST_F(DialogTest, NamesThatAreNotUtf8AreKeptByteForByte) {
    const Text raw = (box_.root() / "x").native() + std::string("\xff\xfe.bin");
    WriteFile(fs::path(raw), PatternBytes(10));
    auto* mime = new QMimeData;
    // As a file manager sends it: the bytes percent-encoded in the URL.
    QByteArray encoded = QByteArray("file://") +
                         QByteArray(raw.data(), static_cast<qsizetype>(raw.size())).toPercentEncoding("/");
    mime->setUrls({QUrl::fromEncoded(encoded)});
    ASSERT_TRUE(DropOnDialog(mime));
    EXPECT_EQ(g_listFiles.Snapshot(), std::vector<Text>{raw});
}

TEST_F(DialogTest, DropsWithoutALocalFileAreIgnored) {
    auto* web = new QMimeData;
    web->setUrls({QUrl(QStringLiteral("https://example.invalid/a.txt"))});
    EXPECT_FALSE(DropOnDialog(web));
    auto* text = new QMimeData;
    text->setText(QStringLiteral("/etc/hostname"));
    EXPECT_FALSE(DropOnDialog(text));
    auto* remote = new QMimeData;
    remote->setUrls({QUrl(QStringLiteral("file://another-host.invalid/srv/a.txt"))});
    EXPECT_FALSE(DropOnDialog(remote));
    EXPECT_FALSE(DropOnDialog(UrlsOf({box_ / "a.txt"}), Qt::MoveAction));  // would delete the source
    EXPECT_EQ(g_listFiles.GetCount(), 0);
    EXPECT_EQ(Rows(), 0);

    // Of a mixed drop only the local files count.
    auto* mixed = new QMimeData;
    mixed->setUrls({QUrl(QStringLiteral("https://example.invalid/b.txt")), QUrl::fromLocalFile(Q(box_ / "a.txt"))});
    EXPECT_TRUE(DropOnDialog(mixed, Qt::CopyAction | Qt::MoveAction));
    EXPECT_EQ(lastDropAction_, Qt::CopyAction);
    EXPECT_EQ(g_listFiles.Snapshot(), std::vector<Text>{(box_ / "a.txt").native()});
}

TEST_F(DialogTest, ADropAnywhereOnTheWindowReachesTheDialogTheListIncluded) {
    WriteFile(box_ / "a.txt", PatternBytes(10));
    QWindow* window = dlg_->windowHandle();
    ASSERT_NE(window, nullptr);
    int expected = 0;
    for (QWidget* target :
         std::vector<QWidget*>{List()->viewport(), Status(), StartButton(), CloseButton(),
                               dlg_->findChild<QLabel*>(QStringLiteral("IDC_STATIC_NOTE")), dlg_.get()}) {
        SCOPED_TRACE(target->objectName().toStdString());
        const QPoint at = target == dlg_.get()
                              ? QPoint(2, 2)  // the bare dialog, outside every control
                              : target->mapTo(dlg_.get(), QPoint(target->width() / 2, target->height() / 2));
        ASSERT_EQ(dlg_->childAt(at) == nullptr ? dlg_.get() : dlg_->childAt(at), target);
        std::unique_ptr<QMimeData> mime(UrlsOf({box_ / "a.txt"}));
        // Through the window, as the window system delivers it: Qt finds the
        // widget under the pointer and hands the drop up to one that takes it.
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        EXPECT_TRUE(move.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        EXPECT_TRUE(drop.isAccepted());
        ++expected;
        EXPECT_EQ(g_listFiles.GetCount(), expected);
    }
    Flush();
    EXPECT_EQ(Rows(), expected);
}

TEST_F(DialogTest, EnterRightAfterOpeningPressesClose) {
    QTest::keyClick(dlg_->focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dlg_->isVisible());
    EXPECT_EQ(dlg_->result(), QDialog::Rejected);
}

TEST_F(DialogTest, SpaceRightAfterOpeningPressesClose) {
    QTest::keyClick(dlg_->focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(dlg_->isVisible());
    EXPECT_EQ(dlg_->result(), QDialog::Rejected);
}

TEST_F(DialogTest, EscIsClose) {
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_FALSE(dlg_->isVisible());
    EXPECT_EQ(dlg_->result(), QDialog::Rejected);
}

// Enter on a row used to press Close and drop the queue: it now does nothing.
TEST_F(DialogTest, EnterInTheListKeepsTheWindowAndItsQueue) {
    WriteFile(box_ / "a.txt", PatternBytes(10));
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "a.txt"})));
    List()->setFocus();
    SelectRow(0);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(List(), key);
        EXPECT_TRUE(dlg_->isVisible());
    }
    EXPECT_EQ(g_listFiles.GetCount(), 1);
    EXPECT_EQ(dlg_->focusWidget(), List());
    // Elsewhere Enter keeps pressing the focused or default button.
    CloseButton()->setFocus();
    QTest::keyClick(CloseButton(), Qt::Key_Return);
    EXPECT_FALSE(dlg_->isVisible());
}

// Enter that reaches the window itself is Close, through the presenter: the
// run it had started is asked to stop.
TEST_F(DialogTest, EnterThatNoControlTakesIsClose) {
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "missing.txt"})));  // fails, so the run lasts
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([] { return g_hWorkerThread.IsActive(); }));
    QTest::keyClick(dlg_.get(), Qt::Key_Return);
    EXPECT_FALSE(dlg_->isVisible());
    EXPECT_EQ(dlg_->result(), QDialog::Rejected);
    EXPECT_TRUE(JoinWorker(kWorkerJoinBound));  // asked to stop, it would otherwise retry for ever
}

TEST_F(DialogTest, TheWindowSystemsCloseRequestIsClose) {
    dlg_->close();
    EXPECT_FALSE(dlg_->isVisible());
    EXPECT_EQ(dlg_->result(), QDialog::Rejected);
}

TEST_F(DialogTest, TheTimerTicksEverySecondAndCountsNothingWhileIdle) {
    ASSERT_NE(Timer(), nullptr);
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_EQ(Timer()->interval(), 1000);
    dlg_->OnTimer(CZ8X33Dlg::kTimerId);
    Flush();
    EXPECT_EQ(g_nElapsedSeconds.load(), 0);
    EXPECT_EQ(Elapsed()->text(), Utf8("진행시간"));
}

TEST_F(DialogTest, LabelsAndBarFollowTheSharedControls) {
    g_staticStatus.SetWindowText(TextFromUtf8("<b>a</b>파일 진행중"));
    g_progressFile.SetRange(0, 4);
    g_progressFile.SetPos(3);
    g_staticElapsed.SetWindowText(TextFromUtf8("진행시간 : 7초"));
    Flush();
    EXPECT_EQ(Status()->text(), Utf8("<b>a</b>파일 진행중"));
    EXPECT_EQ(Status()->textFormat(), Qt::PlainText);  // paths are shown as they are
    EXPECT_EQ(Bar()->maximum(), 4);
    EXPECT_EQ(Bar()->value(), 3);
    EXPECT_EQ(Elapsed()->text(), Utf8("진행시간 : 7초"));
}

TEST_F(DialogTest, TheSelectedEntryStaysSelectedWhenTheListChanges) {
    for (const char* name : {"a.txt", "c.txt"}) WriteFile(box_ / name, PatternBytes(10));
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "a.txt", box_ / "c.txt"})));
    SelectRow(1);
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "d.txt"})));  // lands below it
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(List()->currentIndex().row(), 1);
    EXPECT_TRUE(List()->selectionModel()->isSelected(Row(1)));
}

// The worker takes a finished file's entry out by its identity; the selection
// stays on the entry the user chose, or goes with it, so that a Delete right
// after removes that entry or nothing, never the one that moved into its row.
TEST_F(DialogTest, TheSelectionFollowsItsEntryWhenAnotherIsTakenOut) {
    struct Case {
        const char* name;
        int selected;  // row of a.txt, b.txt, c.txt
        int finished;
        const char* selectedAfter;  // "" for none
        QStringList afterDelete;
    };
    const Case cases[] = {
        {"the selected file finished", 0, 0, "", {"b.txt", "c.txt"}},
        {"the last row's file finished", 2, 2, "", {"a.txt", "b.txt"}},
        {"a file above it finished", 1, 0, "b.txt", {"c.txt"}},
        {"a file below it finished", 0, 2, "a.txt", {"b.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_listFiles.ResetContent();
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) g_listFiles.AddString((box_ / name).native());
        Flush();
        SelectRow(c.selected);
        ASSERT_TRUE(g_listFiles.DeleteEntry(g_listFiles.GetEntry(c.finished)->id));
        Flush();
        const auto selected = List()->selectionModel()->selectedIndexes();
        EXPECT_EQ(selected.isEmpty() ? QString() : selected.front().data().toString(),
                  *c.selectedAfter ? Q(box_ / c.selectedAfter) : QString());
        QTest::keyClick(List(), Qt::Key_Delete);
        Flush();
        QStringList expected;
        for (const QString& name : c.afterDelete) expected << Q(box_ / name.toStdString());
        EXPECT_EQ(ListTexts(), expected);
    }
}

TEST_F(DialogTest, ClosedDialogLetsGoOfTheControls) {
    dlg_.reset();
    // No view is left behind: changes now reach nothing, and nothing crashes.
    g_listFiles.AddString(TextFromUtf8("/nowhere"));
    g_staticStatus.SetWindowText(TextFromUtf8("x"));
    Flush();
    EXPECT_EQ(g_listFiles.GetCount(), 1);
}

TEST_F(DialogTest, TheWindowRendersItsKoreanTexts) {
    const QImage image = dlg_->grab().toImage();
    ASSERT_EQ(image.size(), dlg_->size() * image.devicePixelRatio());
    // The hint label's area holds dark text pixels, not just background.
    const QRect hint = dlg_->findChild<QLabel*>(QStringLiteral("IDC_STATIC_HINT"))->geometry();
    int dark = 0;
    for (int y = hint.top(); y <= hint.bottom(); ++y)
        for (int x = hint.left(); x <= hint.right(); ++x) dark += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 200);
}

}  // namespace
}  // namespace qt_testing
