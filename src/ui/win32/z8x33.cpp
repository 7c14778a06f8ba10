#include "ui/win32/z8x33.h"

#include "ui/win32/windows_api.h"

#include "app/hand_over.h"
#include "app/start_arguments.h"
#include "app/start_up.h"
#include "ui/win32/drop_target_server.h"
#include "ui/win32/single_instance.h"
#include "ui/win32/z8x33dlg.h"

#include <memory>
#include <optional>
#include <string>

namespace {

bool WriteAll(HANDLE handle, const std::string& utf8) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    return ::WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) != 0 &&
           written == utf8.size();
}

// A window program has standard error only when its starter gave it one.
void WriteToStandardError(const std::string& utf8) { WriteAll(::GetStdHandle(STD_ERROR_HANDLE), utf8); }

// The console of the shell that started us, written in UTF-16 whatever its code page.
bool WriteToParentConsole(const std::wstring& text) {
    if (::AttachConsole(ATTACH_PARENT_PROCESS) == 0) return false;
    const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, 0, nullptr);
    DWORD written = 0;
    const bool done = console != INVALID_HANDLE_VALUE &&
                      ::WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
    if (console != INVALID_HANDLE_VALUE) ::CloseHandle(console);
    ::FreeConsole();
    return done;
}

// --help, --version and a misuse: to the stream the starter gave, else its
// console, else (a start from Explorer) a message box.
void Say(DWORD stream, const std::string& utf8) {
    if (WriteAll(::GetStdHandle(stream), utf8)) return;
    const std::wstring text = TextFromUtf8(utf8);
    if (WriteToParentConsole(text)) return;
    ::MessageBoxW(nullptr, text.c_str(), L"Z8X33", stream == STD_ERROR_HANDLE ? MB_ICONWARNING : MB_ICONINFORMATION);
}

}  // namespace

StartArguments ArgumentsFromCommandLine(const wchar_t* commandLine) {
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> words(::CommandLineToArgvW(commandLine, &count), ::LocalFree);
    std::vector<std::wstring> arguments;
    for (int i = 1; words && i < count; ++i) arguments.emplace_back(words.get()[i]);
    return ParseStartArguments(arguments);
}

bool CZ8X33App::InitInstance() {
    // Started by COM for Explorer's verb: the selection comes as one drop,
    // never on a command line (drop_target_server.h). Nothing dropped: end.
    // The server's apartment stays for as long as the window it opens.
    std::optional<ComApartment> comServer;
    const std::optional<StartArguments> dropped = DropTargetStart(::GetCommandLineW(), comServer);
    if (dropped && dropped->sources.empty()) return false;
    const StartArguments arguments = dropped ? *dropped : ArgumentsFromCommandLine(::GetCommandLineW());

    switch (arguments.action) {
        case StartArguments::Action::Help: Say(STD_OUTPUT_HANDLE, StartUsage("Z8X33.exe")); return false;
        case StartArguments::Action::Version:
            Say(STD_OUTPUT_HANDLE, StartVersion("Z8X33.exe", Z8X_VERSION));
            return false;
        case StartArguments::Action::Misused:
            Say(STD_ERROR_HANDLE, StartMisuse("Z8X33.exe", arguments.error));
            m_exitStatus = kStartMisusedStatus;
            return false;
        case StartArguments::Action::OpenWindow: break;
    }
    std::vector<std::wstring> files;
    std::string error;
    if (!ResolveStartPaths(arguments.sources, files, error)) {
        Say(STD_ERROR_HANDLE, "Z8X33.exe: " + error + "\n");
        m_exitStatus = 1;
        return false;
    }
    const SingleInstance instance;
    StartPieces pieces;
    pieces.handOver = [&instance](const std::vector<std::wstring>& paths, bool startAtOnce) {
        return instance.IsFirst() ? HandOverResult::NobodyThere : instance.HandOver(paths, startAtOnce);
    };
    pieces.runWindow = [](const std::vector<std::wstring>& paths, bool startAtOnce) {
        CZ8X33Dlg dlg;
        dlg.AddPaths(paths);
        dlg.ReceiveHandOvers();
        if (startAtOnce) dlg.StartOnceOpen();
        dlg.DoModal();
    };
    pieces.sayOnStandardError = WriteToStandardError;
    pieces.endProcessNow = [](int status) { ::ExitProcess(static_cast<UINT>(status)); };
    m_exitStatus = RunStartUp(files, arguments.startAtOnce, pieces);
    return false;
}

int CZ8X33App::ExitInstance() { return m_exitStatus; }
