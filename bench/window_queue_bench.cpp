// z8x_window_queue_bench DIR [--run|--folder]: the real Qt window (run it with
// QT_QPA_PLATFORM=offscreen, or on an X display) with every file directly
// under DIR dropped onto it at once, in the folder's own order; with --folder,
// DIR itself dropped, its files found by the window's walk. Prints the seconds
// until the list shows them all and has drawn, then, once the drop's data is
// gone and the window has settled as a user's would (a few of its one-second
// ticks), its resident memory and peak: nothing here frees or trims memory on
// the window's behalf. With --run it then presses Start and prints the seconds
// until the queue is empty, the window's event loop running meanwhile as it
// does for a user.

#include <malloc.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "batch/worker.h"
#include "controls/shared_controls.h"
#include "resource.h"
#include "ui/qt/z8x33dlg.h"

namespace {

// Long enough for two of the window's one-second ticks.
constexpr int kSettleMs = 2500;

// A line of /proc/self/status, in KiB.
long StatusKib(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

// CPU seconds of the whole process, both threads: on a shared machine the
// wall-clock time also holds what others ran meanwhile.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: z8x_window_queue_bench DIR [--run]\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    const bool run = argc > 2 && std::string_view(argv[2]) == "--run";
    const bool dropFolder = argc > 2 && std::string_view(argv[2]) == "--folder";
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    auto mime = std::make_unique<QMimeData>();
    qsizetype count = 0;
    {
        QList<QUrl> urls;
        for (const auto& item : std::filesystem::directory_iterator(folder)) {
            if (!item.is_regular_file()) continue;
            ++count;
            if (!dropFolder) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(item.path().string())));
        }
        if (dropFolder) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
        mime->setUrls(urls);
    }

    CZ8X33Dlg dlg;
    dlg.show();
    QCoreApplication::processEvents();
    auto* list = qobject_cast<QAbstractItemView*>(dlg.GetDlgItem(IDC_FILE_LIST));

    QElapsedTimer clock;
    clock.start();
    double cpu = CpuSeconds();
    dlg.OnDropFiles(mime.get());
    // The drop's data goes with the drop event, as a real drop's does.
    mime.reset();
    while (list->model()->rowCount() != count) QCoreApplication::processEvents();
    list->viewport()->repaint();
    const double addSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double addCpu = CpuSeconds() - cpu;
    // What stays is the list, as the window keeps it once its ticks have
    // come and gone.
    QEventLoop settle;
    QTimer::singleShot(kSettleMs, &settle, &QEventLoop::quit);
    settle.exec();
    std::printf("files=%lld add_seconds=%.3f add_cpu=%.3f rss_kib=%ld hwm_kib=%ld heap_kib=%zu\n",
                static_cast<long long>(count), addSeconds, addCpu, StatusKib("VmRSS:"), StatusKib("VmHWM:"),
                mallinfo2().uordblks / 1024);

    if (run) {
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (g_bRunning.load() == 0 && g_listFiles.GetCount() == 0 && JoinWorker(std::chrono::milliseconds(0))) {
                app.quit();
            }
        });
        clock.restart();
        cpu = CpuSeconds();
        dlg.OnBnClickedStart();
        poll.start();
        app.exec();
        std::printf("run_seconds=%.3f run_cpu=%.3f peak_rss_kib=%ld\n", static_cast<double>(clock.nsecsElapsed()) / 1e9,
                    CpuSeconds() - cpu, StatusKib("VmHWM:"));
    }
    StopWorker();
    JoinWorker(std::chrono::seconds(10));
    return 0;
}
