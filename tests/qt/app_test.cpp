// The application object: it runs the dialog modally and then says to end.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/qt/z8x33.h"
#include "ui/qt/z8x33dlg.h"

namespace {

TEST(App, InitInstanceRunsTheDialogModallyAndReturnsFalse) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CZ8X33App app("z8x33");
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Z8X33"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("z8x33"));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // Qt was given no arguments of the caller's.
    EXPECT_EQ(QCoreApplication::arguments(), QStringList{QStringLiteral("z8x33")});

    QString title;
    bool sawModal = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<CZ8X33Dlg*>(QApplication::activeModalWidget());
        if (dlg == nullptr || !dlg->isVisible()) return;
        sawModal = true;
        title = dlg->windowTitle();
        // Enter right after opening: Close holds the focus.
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
    });
    poll.start(10);
    QTimer::singleShot(20000, [] { QApplication::exit(1); });  // a safety net only

    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(sawModal);
    EXPECT_EQ(title, QStringLiteral("Z8X33"));
}

}  // namespace
