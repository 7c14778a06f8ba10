#pragma once
// A shown main dialog over freshly reset shared controls and run state, and the
// helpers the window tests share.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "batch/worker.h"
#include "controls/shared_controls.h"
#include "resource.h"
#include "support/sandbox.h"
#include "support/shared_state.h"
#include "ui/qt/control_views.h"
#include "ui/qt/file_list.h"
#include "ui/qt/z8x33dlg.h"

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '{';
    for (const QString& t : texts) *os << " \"" << t.toStdString() << '"';
    *os << " }";
}

namespace qt_testing {

namespace fs = std::filesystem;
using testing_support::ResetSharedState;
using namespace std::chrono_literals;

inline QString Utf8(const char* text) { return QString::fromUtf8(text); }
inline QString Q(const fs::path& path) { return ToQString(path.native()); }

// Serves the UI thread's events until `pred` holds or `limit` passes.
template <typename Pred>
bool PumpUntil(Pred pred, std::chrono::milliseconds limit = 30s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(1ms);
    }
}

// Lets the queued view updates run. A view refreshes at most once a frame,
// so a change that follows a refresh closely is shown at the frame's end:
// events are served until that has surely passed.
inline void Flush() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const auto until = std::chrono::steady_clock::now() + 25ms;
    do {
        std::this_thread::sleep_for(1ms);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } while (std::chrono::steady_clock::now() < until);
}

inline QMimeData* UrlsOf(const std::vector<fs::path>& paths) {
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const auto& p : paths) urls.push_back(QUrl::fromLocalFile(Q(p)));
    mime->setUrls(urls);
    return mime;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(JoinWorker(10s));
        ResetSharedState();
        dlg_ = std::make_unique<CZ8X33Dlg>();
        dlg_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_.get()));
        Flush();
    }
    void TearDown() override {
        StopWorker();
        EXPECT_TRUE(JoinWorker(10s));
        dlg_.reset();
        Flush();
        ResetSharedState();
    }

    QPushButton* CloseButton() const { return qobject_cast<QPushButton*>(dlg_->GetDlgItem(2)); }
    QPushButton* StartButton() const { return qobject_cast<QPushButton*>(dlg_->GetDlgItem(IDC_START)); }
    FileListView* List() const { return qobject_cast<FileListView*>(dlg_->GetDlgItem(IDC_FILE_LIST)); }
    int Rows() const { return List()->model()->rowCount(); }
    QModelIndex Row(int row) const { return List()->model()->index(row, 0); }
    QString RowText(int row) const { return Row(row).data().toString(); }
    void SelectRow(int row) const { List()->setCurrentIndex(Row(row)); }
    QProgressBar* Bar() const { return qobject_cast<QProgressBar*>(dlg_->GetDlgItem(IDC_PROGRESS)); }
    QLabel* Status() const { return qobject_cast<QLabel*>(dlg_->GetDlgItem(IDC_STATUS)); }
    QLabel* Elapsed() const { return qobject_cast<QLabel*>(dlg_->GetDlgItem(IDC_ELAPSED)); }
    QTimer* Timer() const { return dlg_->findChild<QTimer*>(QStringLiteral("timer0")); }

    QStringList ListTexts() const {
        QStringList texts;
        for (int i = 0; i < Rows(); ++i) texts << RowText(i);
        return texts;
    }

    // A drag that enters the dialog and drops, as a file manager's does; false
    // when the dialog did not take it.
    bool DropOnDialog(QMimeData* mime, Qt::DropActions actions = Qt::CopyAction) {
        std::unique_ptr<QMimeData> owned(mime);
        const QPointF at(10, 10);
        QDragEnterEvent enter(at.toPoint(), actions, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg_.get(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg_.get(), &drop);
        lastDropAction_ = drop.dropAction();
        Flush();
        return drop.isAccepted();
    }

    testing_support::Sandbox box_;
    std::unique_ptr<CZ8X33Dlg> dlg_;
    Qt::DropAction lastDropAction_ = Qt::IgnoreAction;
};

}  // namespace qt_testing
