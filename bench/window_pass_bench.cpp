// z8x_window_pass_bench FILE: the real Qt window (run it with
// QT_QPA_PLATFORM=offscreen) handed FILE as a drop, Start pressed, timed from
// the press until the twin's name appears beside FILE, looked for every 2 ms
// as a user's file manager would. Prints the seconds and the CPU time of the
// whole process meanwhile. bench/window-pass weighs it against z8x33-cli.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "batch/worker.h"
#include "resource.h"
#include "ui/qt/z8x33dlg.h"

namespace {

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: z8x_window_pass_bench FILE\n");
        return 2;
    }
    const std::filesystem::path file = std::filesystem::absolute(argv[1]);
    std::filesystem::path twin = file;
    twin += ".z8x";
    QApplication app(argc, argv);

    CZ8X33Dlg dlg;
    dlg.show();
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    dlg.OnDropFiles(mime.get());
    auto* list = qobject_cast<QAbstractItemView*>(dlg.GetDlgItem(IDC_FILE_LIST));
    while (list->model()->rowCount() != 1) QCoreApplication::processEvents();
    auto* start = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(IDC_START));
    if (start == nullptr) return 1;

    QElapsedTimer clock;
    double cpu = 0;
    double seconds = -1;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!std::filesystem::exists(twin)) return;
        seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        cpu = CpuSeconds() - cpu;
        app.quit();
    });
    // As the user presses it: through the button's own signal.
    QTimer::singleShot(0, [&] {
        clock.start();
        cpu = CpuSeconds();
        start->click();
        poll.start();
    });
    app.exec();
    StopWorker();
    JoinWorker(std::chrono::seconds(10));
    if (seconds < 0) return 1;
    std::printf("%.4f %.2f\n", seconds, cpu);
    return 0;
}
