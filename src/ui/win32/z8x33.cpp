#include "ui/win32/z8x33.h"

#include "ui/win32/windows_api.h"

#include "batch/worker.h"
#include "ui/win32/single_instance.h"
#include "ui/win32/z8x33dlg.h"

#include <filesystem>
#include <memory>
#include <system_error>

std::vector<std::wstring> FilesFromCommandLine(const wchar_t* commandLine) {
    std::vector<std::wstring> files;
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> words(::CommandLineToArgvW(commandLine, &count), ::LocalFree);
    if (!words) return files;
    for (int i = 1; i < count; ++i) {
        std::error_code ec;
        const auto full = std::filesystem::absolute(words.get()[i], ec);
        files.push_back(ec ? std::wstring(words.get()[i]) : full.native());
    }
    return files;
}

bool CZ8X33App::InitInstance() {
    const std::vector<std::wstring> files = FilesFromCommandLine(::GetCommandLineW());
    const SingleInstance instance;
    if (!instance.IsFirst() && instance.HandOver(files)) return false;  // the running one has them now

    CZ8X33Dlg dlg;
    CZ8X33Dlg::AddPaths(files);
    if (instance.IsFirst()) dlg.ReceiveHandOvers();
    dlg.DoModal();
    return false;
}

int CZ8X33App::ExitInstance() {
    // Enter ends the dialog without Close's stop; ask again to be sure.
    StopWorker();
    if (!JoinWorker(kWorkerJoinBound)) {
        // Static destructors must not run under a live worker that still uses
        // the shared controls. Not 0: the last file was left unfinished.
        ::ExitProcess(1);
    }
    return 0;
}
