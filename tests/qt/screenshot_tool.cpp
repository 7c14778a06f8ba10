// z8x33_screenshot OUT.png [--run] PATH...: opens the program's window as the
// program does, drops PATHs onto it the way a file manager would, and saves
// what the window system shows of it. With --run it also presses Start, waits
// until only entries that keep failing are left (each tried twice), and shows
// the first one's tooltip. A tool for scripts/screenshot.sh (run it under
// xvfb-run); the program itself takes no arguments.

#include <QAbstractItemView>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "batch/worker.h"
#include "controls/shared_controls.h"
#include "ui/qt/z8x33.h"
#include "ui/qt/z8x33dlg.h"

namespace {

void Wait(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Until every entry left has failed twice, or `limitMs` passes.
void WaitForFailingEntries(int limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limitMs) {
        const auto entries = g_listFiles.Queue().Entries();
        const bool settled = !entries.empty() &&
                             std::all_of(entries.begin(), entries.end(), [](const auto& e) { return e.failures >= 2; });
        if (settled) return;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void ShowFirstRowTooltip(QAbstractItemView* list) {
    if (list->model()->rowCount() == 0) return;
    const QModelIndex first = list->model()->index(0, 0);
    const QRect row = list->visualRect(first);
    const QPoint at = list->viewport()->mapToGlobal(row.center());
    QToolTip::showText(at, first.data(Qt::ToolTipRole).toString(), list->viewport());
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: z8x33_screenshot OUT.png [PATH...]\n");
        return 2;
    }
    CZ8X33App app(argv[0]);
    CZ8X33Dlg dlg;
    dlg.show();
    Wait(300);

    int first = 2;
    const bool run = argc > 2 && std::strcmp(argv[2], "--run") == 0;
    if (run) ++first;
    QList<QUrl> urls;
    for (int i = first; i < argc; ++i) urls << QUrl::fromLocalFile(QFile::decodeName(argv[i]));
    if (!urls.isEmpty()) {
        QMimeData mime;
        mime.setUrls(urls);
        // Into the middle of the list, through the window as a real drop comes.
        QWidget* list = dlg.GetDlgItem(1000);
        const QPoint at = list->mapTo(&dlg, list->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg.windowHandle(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg.windowHandle(), &drop);
    }
    Wait(700);
    if (run) {
        dlg.OnBnClickedStart();
        WaitForFailingEntries(20000);
        Wait(1200);  // the elapsed seconds show
        ShowFirstRowTooltip(static_cast<QAbstractItemView*>(dlg.GetDlgItem(1000)));
        Wait(700);
    }

    QPixmap shot;
    if (QScreen* screen = dlg.screen()) shot = screen->grabWindow(dlg.winId());
    if (shot.isNull() || shot.size() != dlg.size() * shot.devicePixelRatio()) shot = dlg.grab();
    const bool saved = shot.save(QFile::decodeName(argv[1]), "PNG");
    dlg.OnBnClickedCancel();
    JoinWorker(kWorkerJoinBound);
    if (!saved) {
        std::fprintf(stderr, "z8x33_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %dx%d\n", argv[1], shot.width(), shot.height());
    return 0;
}
