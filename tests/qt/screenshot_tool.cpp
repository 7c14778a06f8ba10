// z8x33_screenshot OUT.png PATH...: opens the program's window as the program
// does, drops PATHs onto it the way a file manager would, and saves what the
// window system shows of it. A tool for scripts/screenshot.sh (run it under
// xvfb-run); the program itself takes no arguments.

#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <cstdio>

#include "ui/qt/z8x33.h"
#include "ui/qt/z8x33dlg.h"

namespace {

void Wait(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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

    QList<QUrl> urls;
    for (int i = 2; i < argc; ++i) urls << QUrl::fromLocalFile(QFile::decodeName(argv[i]));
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

    QPixmap shot;
    if (QScreen* screen = dlg.screen()) shot = screen->grabWindow(dlg.winId());
    if (shot.isNull() || shot.size() != dlg.size() * shot.devicePixelRatio()) shot = dlg.grab();
    const bool saved = shot.save(QFile::decodeName(argv[1]), "PNG");
    dlg.done(QDialog::Rejected);
    if (!saved) {
        std::fprintf(stderr, "z8x33_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %dx%d\n", argv[1], shot.width(), shot.height());
    return 0;
}
