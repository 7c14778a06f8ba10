#include "ui/win32/z8x33.h"

#include "ui/win32/windows_api.h"

#include "app/full_path.h"
#include "app/hand_over.h"
#include "app/main_dialog_presenter.h"
#include "ui/win32/single_instance.h"
#include "ui/win32/z8x33dlg.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

// A window program has a standard error only when its starter gave it one.
void WriteToStandardError(const std::string& utf8) {
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(error, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

}  // namespace

std::vector<std::wstring> FilesFromCommandLine(const wchar_t* commandLine) {
    std::vector<std::wstring> files;
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> words(::CommandLineToArgvW(commandLine, &count), ::LocalFree);
    if (!words) return files;
    for (int i = 1; i < count; ++i) files.push_back(FullPathOf(std::filesystem::path(words.get()[i])));
    return files;
}

bool CZ8X33App::InitInstance() {
    const std::vector<std::wstring> files = FilesFromCommandLine(::GetCommandLineW());
    const SingleInstance instance;
    if (!instance.IsFirst()) {
        if (instance.HandOver(files) == HandOverResult::Taken) return false;  // the running one has them now
        // One runs: a second window must not open over it.
        WriteToStandardError(HandOverFailureMessage(files));
        m_exitStatus = 1;
        return false;
    }

    CZ8X33Dlg dlg;
    dlg.AddPaths(files);
    if (instance.IsFirst()) dlg.ReceiveHandOvers();
    dlg.DoModal();
    return false;
}

int CZ8X33App::ExitInstance() {
    if (m_exitStatus != 0) return m_exitStatus;
    const ProgramEnd end = EndProgram();
    // Static destructors must not run under a live worker that still uses the
    // shared controls.
    if (!end.workerEnded) ::ExitProcess(static_cast<UINT>(end.exitStatus));
    return end.exitStatus;
}
