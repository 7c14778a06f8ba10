// z8x_win32_list_bench [ROWS]: the real Win32 dialog (run it under Wine with a
// display, e.g. xvfb-run) handed ROWS queued paths at once, as a folder walk
// hands its files over. Prints the seconds until the native list holds them
// all and has painted; then, on a fresh dialog handed as many, the seconds
// from Close pressed during the listing until the window is gone.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/shared_controls.h"
#include "resource.h"
#include "ui/win32/z8x33dlg.h"

namespace {

using Clock = std::chrono::steady_clock;

void ServeQueued(HWND dialog) {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (::IsWindow(dialog) && ::IsDialogMessageW(dialog, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

template <typename Done>
bool ServeUntil(HWND dialog, Done done, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        ServeQueued(dialog);
    }
    return true;
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::vector<Text> Paths(int rows) {
    std::vector<Text> paths;
    paths.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i)
        paths.push_back(L"Z:\\tmp\\z8x-bench\\folder\\file-" + std::to_wstring(1000000 + i) + L".bin");
    return paths;
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::vector<Text> paths = Paths(rows);

    {
        auto dialog = std::make_unique<CZ8X33Dlg>();
        if (!dialog->Create()) return 1;
        const HWND hwnd = dialog->GetSafeHwnd();
        const HWND list = ::GetDlgItem(hwnd, IDC_FILE_LIST);
        ServeUntil(
            hwnd, [] { return false; }, std::chrono::seconds(1));
        const auto start = Clock::now();
        g_listFiles.AddStrings(paths);
        const bool listed = ServeUntil(
            hwnd, [&] { return ::SendMessageW(list, LB_GETCOUNT, 0, 0) == rows && !::GetQueueStatus(QS_PAINT); },
            std::chrono::seconds(120));
        std::printf("list %d rows: %.3f s%s\n", rows, SecondsSince(start), listed ? "" : " (not all within 120 s)");
        ::DestroyWindow(hwnd);
        ServeQueued(nullptr);
        g_listFiles.ResetContent();
    }
    {
        auto dialog = std::make_unique<CZ8X33Dlg>();
        if (!dialog->Create()) return 1;
        const HWND hwnd = dialog->GetSafeHwnd();
        ServeUntil(
            hwnd, [] { return false; }, std::chrono::seconds(1));
        g_listFiles.AddStrings(paths);
        // Close as the user presses it, while the listing is under way.
        ::PostMessageW(::GetDlgItem(hwnd, IDCANCEL), BM_CLICK, 0, 0);
        const auto start = Clock::now();
        const bool closed = ServeUntil(
            hwnd, [&] { return !::IsWindow(hwnd); }, std::chrono::seconds(120));
        std::printf("close while listing %d rows: %.3f s%s\n", rows, SecondsSince(start),
                    closed ? "" : " (still open)");
    }
    return 0;
}
