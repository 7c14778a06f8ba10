// The window without a mouse, driven by its keys: files added through the
// system's chooser and pasted from a file manager's copy, exactly as a drop
// adds them; the list's Delete, Shift+F10, Menu and Enter; the run's end on
// the status line and to a screen reader; a failing entry's reason by
// keyboard.

#include <QAccessible>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <functional>

#include "app/row_look.h"
#include "dialog_fixture.h"

namespace qt_testing {
namespace {

using testing_support::PatternBytes;
using testing_support::WriteFile;

class KeyboardTest : public DialogTest {
protected:
    // Runs `act` on the modal dialog or popup menu the next key brings up,
    // inside its own event loop.
    void WhenUp(std::function<bool(QWidget*)> isIt, std::function<void(QWidget*)> act) {
        auto* poll = new QTimer(dlg_.get());
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, isIt, act] {
            QWidget* up = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                            : QApplication::activeModalWidget();
            if (up == nullptr || !isIt(up)) return;
            poll->stop();
            poll->deleteLater();
            act(up);
        });
        poll->start();
    }
    // The chooser the next key opens: `typed` goes into its name box and
    // Enter takes it, as a user would do.
    void ChooseWhenUp(QString typed) {
        WhenUp([](QWidget* w) { return w->objectName() == QStringLiteral("pathChooser"); },
               [typed](QWidget* chooser) {
                   auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                   ASSERT_NE(name, nullptr);
                   name->setText(typed);
                   QTest::keyClick(name, Qt::Key_Return);
               });
    }
    struct MenuSeen {
        QStringList items;  // enabled ones
        QPoint at;          // where it showed, global
    };
    // The menu the next key opens: what it offers, then `choose` (or nothing).
    void MenuWhenUp(MenuSeen& seen, const char* choose = nullptr) {
        WhenUp([](QWidget* w) { return qobject_cast<QMenu*>(w) != nullptr; },
               [&seen, choose](QWidget* up) {
                   auto* menu = static_cast<QMenu*>(up);
                   seen.at = menu->pos();
                   for (QAction* a : menu->actions()) {
                       if (!a->isSeparator() && a->isEnabled()) seen.items << a->objectName();
                   }
                   QAction* chosen = choose ? menu->findChild<QAction*>(QString::fromUtf8(choose)) : nullptr;
                   menu->close();
                   if (chosen) chosen->trigger();
               });
    }
    void FocusRowUnselected(int row) {
        List()->setFocus();
        List()->selectionModel()->clearSelection();
        List()->selectionModel()->setCurrentIndex(Row(row), QItemSelectionModel::NoUpdate);
    }
    QString Selected() const {
        const auto rows = List()->selectionModel()->selectedRows();
        return rows.isEmpty() ? QString() : rows.front().data().toString();
    }
};

// Ctrl+O from any focus stop: the files chosen are queued, sorted, as a drop's.
TEST_F(KeyboardTest, CtrlOChoosesFilesAndQueuesThemAsADropDoes) {
    for (const char* name : {"c.txt", "a.txt", "보고서.txt"}) WriteFile(box_ / name, PatternBytes(10));
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "a.txt"})));
    const std::vector<Text> dropped = g_listFiles.Snapshot();
    g_listFiles.ResetContent();
    Flush();

    ChooseWhenUp(QStringLiteral("\"%1\" \"%2\"").arg(Q(box_ / "c.txt"), Q(box_ / "a.txt")));
    QTest::keyClick(CloseButton(), Qt::Key_O, Qt::ControlModifier);  // Close has the focus
    Flush();
    EXPECT_EQ(g_listFiles.Snapshot(), (std::vector<Text>{(box_ / "a.txt").native(), (box_ / "c.txt").native()}));
    EXPECT_EQ(g_listFiles.Snapshot().front(), dropped.front());
    EXPECT_TRUE(dlg_->isVisible());

    // From the list too; a cancelled chooser adds nothing.
    WhenUp([](QWidget* w) { return w->objectName() == QStringLiteral("pathChooser"); },
           [](QWidget* chooser) { QTest::keyClick(chooser, Qt::Key_Escape); });
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_O, Qt::ControlModifier);
    Flush();
    EXPECT_EQ(g_listFiles.GetCount(), 2);
    EXPECT_TRUE(dlg_->isVisible());  // Esc left the chooser, not the window
}

TEST_F(KeyboardTest, CtrlShiftOChoosesAFolderThatBecomesItsFiles) {
    fs::create_directories(box_ / "폴더" / "sub");
    WriteFile(box_ / "폴더" / "안.txt", PatternBytes(10));
    WriteFile(box_ / "폴더" / "sub" / "b.txt", PatternBytes(10));
    ChooseWhenUp(Q(box_ / "폴더"));
    QTest::keyClick(StartButton(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(PumpUntil([&] { return Rows() == 2; }));
    EXPECT_EQ(g_listFiles.Snapshot(),
              (std::vector<Text>{(box_ / "폴더" / "sub" / "b.txt").native(), (box_ / "폴더" / "안.txt").native()}));
    EXPECT_EQ(g_bRunning.load(), 0);  // choosing started nothing
}

// A file manager's copy, as GNOME and KDE put it on the clipboard.
TEST_F(KeyboardTest, CtrlVAndShiftInsertPasteAFileManagersCopy) {
    const Text raw = (box_.root() / "x").native() + std::string("\xff.bin");  // not UTF-8
    const QByteArray rawUri = QByteArray("file://") +
                              QByteArray(raw.data(), static_cast<qsizetype>(raw.size())).toPercentEncoding("/");
    struct Case {
        const char* name;
        const char* type;
        QByteArray bytes;
        bool inList;  // else on Close
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const QByteArray a = QUrl::fromLocalFile(Q(box_ / "a.txt")).toEncoded();
    const QByteArray b = QUrl::fromLocalFile(Q(box_ / "사진" / "b.jpg")).toEncoded();
    const Case cases[] = {
        {"GNOME, Ctrl+V in the list", "x-special/gnome-copied-files", "copy\n" + b + "\n" + a + "\n" + rawUri, true,
         Qt::Key_V, Qt::ControlModifier},
        {"KDE, Shift+Insert on Close", "text/uri-list", b + "\r\n" + a + "\r\n" + rawUri + "\r\n", false,
         Qt::Key_Insert, Qt::ShiftModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_listFiles.ResetContent();
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(c.type), c.bytes);
        if (std::string_view(c.type) != "text/uri-list") mime->setText(QStringLiteral("not files"));
        QGuiApplication::clipboard()->setMimeData(mime);
        QWidget* focus = c.inList ? static_cast<QWidget*>(List()) : CloseButton();
        focus->setFocus();
        QTest::keyClick(focus, c.key, c.modifiers);
        Flush();
        EXPECT_EQ(g_listFiles.Snapshot(),
                  (std::vector<Text>{(box_ / "a.txt").native(), raw, (box_ / "사진" / "b.jpg").native()}));
    }
    // Text on the clipboard is no file.
    g_listFiles.ResetContent();
    QGuiApplication::clipboard()->setText(Q(box_ / "a.txt"));
    QTest::keyClick(List(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g_listFiles.GetCount(), 0);
}

// Close from outside (SIGTERM, the session's end) while a chooser or the
// menu is open: they go with the window, which does not wait for the user.
TEST_F(KeyboardTest, CloseFromOutsideEndsTheWindowWithItsChooserOrMenuOpen) {
    g_listFiles.AddString((box_ / "a.txt").native());
    Flush();
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{"the chooser", Qt::Key_O, Qt::ControlModifier},
                          {"the menu", Qt::Key_F10, Qt::ShiftModifier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg_ = std::make_unique<CZ8X33Dlg>();
        dlg_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_.get()));
        Flush();
        bool wasUp = false;
        WhenUp([](QWidget* w) { return w->objectName() == QStringLiteral("pathChooser") || qobject_cast<QMenu*>(w); },
               [this, &wasUp](QWidget*) {
                   wasUp = true;
                   dlg_->OnBnClickedCancel();  // as the termination watcher does
               });
        List()->setFocus();
        QTest::keyClick(List(), c.key, c.modifiers);
        EXPECT_TRUE(wasUp);
        EXPECT_FALSE(dlg_->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(g_listFiles.GetCount(), 1);
    }
}

// Delete takes the focused entry, selected or not; the focus and the
// selection go to the next (the one before, at the end), so Down goes on from there.
TEST_F(KeyboardTest, DeleteRemovesTheFocusedEntryAndTheNextTakesTheFocus) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) g_listFiles.AddString((box_ / name).native());
    Flush();
    FocusRowUnselected(1);  // as Tab onto the list leaves it: focused, not selected
    ASSERT_EQ(Selected(), QString());
    QTest::keyClick(List(), Qt::Key_Delete);
    Flush();
    EXPECT_EQ(ListTexts(), (QStringList{Q(box_ / "a.txt"), Q(box_ / "c.txt"), Q(box_ / "d.txt")}));
    EXPECT_EQ(List()->currentIndex().data().toString(), Q(box_ / "c.txt"));
    EXPECT_EQ(Selected(), Q(box_ / "c.txt"));
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(Selected(), Q(box_ / "d.txt"));
    QTest::keyClick(List(), Qt::Key_Delete);  // the last: the one before takes it
    Flush();
    EXPECT_EQ(Selected(), Q(box_ / "c.txt"));
    QTest::keyClick(List(), Qt::Key_Delete);
    QTest::keyClick(List(), Qt::Key_Delete);
    Flush();
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(List()->currentIndex().isValid());
    QTest::keyClick(List(), Qt::Key_Delete);  // nothing left: nothing happens
    EXPECT_TRUE(dlg_->isVisible());
}

TEST_F(KeyboardTest, ShiftF10AndTheMenuKeyOpenTheMenuAtTheFocusedEntry) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) g_listFiles.AddString((box_ / name).native());
    Flush();
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                         std::pair{Qt::Key_Menu, Qt::KeyboardModifiers(Qt::NoModifier)}}) {
        SCOPED_TRACE(key);
        const int last = Rows() - 1;  // the last row, far from the list's corner
        FocusRowUnselected(last);
        const QRect rowBox = List()->visualRect(Row(last));
        MenuSeen seen;
        MenuWhenUp(seen, "removeEntry");
        QTest::keyClick(List(), key, modifiers);
        Flush();
        EXPECT_EQ(seen.items,
                  (QStringList{QStringLiteral("addFiles"), QStringLiteral("addFolder"), QStringLiteral("removeEntry"),
                               QStringLiteral("clearList"), QStringLiteral("openLocation")}));
        // At the focused row, not at the pointer.
        EXPECT_EQ(seen.at, List()->viewport()->mapToGlobal(rowBox.bottomLeft()));
        EXPECT_EQ(g_listFiles.GetCount(), last);  // the menu's remove took the focused entry
    }
    EXPECT_EQ(g_listFiles.Snapshot(), std::vector<Text>{(box_ / "a.txt").native()});

    // On an empty list the menu still offers a way in.
    g_listFiles.ResetContent();
    Flush();
    List()->setFocus();
    MenuSeen empty;
    MenuWhenUp(empty);
    QTest::keyClick(List(), Qt::Key_F10, Qt::ShiftModifier);
    Flush();
    EXPECT_EQ(empty.items, (QStringList{QStringLiteral("addFiles"), QStringLiteral("addFolder")}));
}

// The reason a file waits, without a pointer: on the status line while its
// row has the focus and no file is in hand. (What a screen reader hears of it
// is read over AT-SPI: tests/qt/keyboard_atspi.py.)
TEST_F(KeyboardTest, AFocusedFailingEntrySaysWhyOnTheStatusLine) {
    for (const char* name : {"a.txt", "b.txt"}) g_listFiles.AddString((box_ / name).native());
    g_staticStatus.SetWindowText(TextFromUtf8("진행상태"));
    Flush();
    const auto b = *g_listFiles.GetEntry(1);
    g_listFiles.Queue().NoteFailure(b.id, TextFromUtf8("다른 프로그램이 사용 중입니다"));
    Flush();
    FocusRowUnselected(1);
    Flush();
    EXPECT_EQ(Status()->text(), Utf8("다른 프로그램이 사용 중입니다 (1번 시도)"));
    FocusRowUnselected(0);  // an entry that has not failed
    Flush();
    EXPECT_EQ(Status()->text(), Utf8("진행상태"));
    FocusRowUnselected(1);
    g_listFiles.Queue().NoteFailure(b.id, TextFromUtf8("다른 프로그램이 사용 중입니다"));
    Flush();
    EXPECT_EQ(Status()->text(), Utf8("다른 프로그램이 사용 중입니다 (2번 시도)"));
    CloseButton()->setFocus();  // the list lets go: the line is its own again
    Flush();
    EXPECT_EQ(Status()->text(), Utf8("진행상태"));

    // The file in hand keeps the line.
    FocusRowUnselected(1);
    g_listFiles.Queue().HoldInHand(b.id, std::stop_source());
    g_staticStatus.SetWindowText(TextFromUtf8("b파일 진행중"));
    Flush();
    EXPECT_EQ(Status()->text(), Utf8("b파일 진행중"));
    g_listFiles.Queue().ReleaseInHand();
}

// The run's end replaces "…파일 진행중" on the status line (heard over AT-SPI:
// tests/qt/keyboard_atspi.py), started from the keyboard.
TEST_F(KeyboardTest, TheRunsEndShowsOnTheStatusLine) {
    Timer()->stop();  // the worker's end reaches the window as a notice, not a tick
    WriteFile(box_ / "a.txt", PatternBytes(10));
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "a.txt"})));
    QTest::keyClick(CloseButton(), Qt::Key_Tab);
    QTest::keyClick(List(), Qt::Key_Tab);
    ASSERT_EQ(dlg_->focusWidget(), StartButton());
    QTest::keyClick(StartButton(), Qt::Key_Space);
    ASSERT_TRUE(PumpUntil([&] { return Status()->text().startsWith(Utf8("변환을 마쳤습니다")); }));
    EXPECT_EQ(Status()->text(), Utf8("변환을 마쳤습니다: 1개 파일, 0초"));
    EXPECT_EQ(Elapsed()->text(), Utf8("진행시간 : 0초"));
}

}  // namespace
}  // namespace qt_testing
