#include "support/child_process.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace testing_support {

namespace {

std::wstring Quoted(const std::wstring& word) { return L"\"" + word + L"\""; }

}  // namespace

std::filesystem::path TestToolPath(const std::string& name) {
    std::wstring self(32768, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return std::filesystem::path(self).parent_path() / "tools" / (name + ".exe");
}

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::filesystem::path>& arguments) {
    std::wstring commandLine = Quoted(program.native());
    for (const auto& a : arguments) commandLine += L" " + Quoted(a.native());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &info)) {
        ::CloseHandle(info.hThread);
        process_ = info.hProcess;
    }
}

ChildProcess::~ChildProcess() {
    Kill();
    if (process_ != nullptr) ::CloseHandle(process_);
}

bool ChildProcess::Started() const { return process_ != nullptr; }

bool ChildProcess::Running() { return Started() && ::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

void ChildProcess::Kill() {
    if (Running()) ::TerminateProcess(process_, 137);
    Wait();
}

int ChildProcess::Wait() {
    if (!Started()) return -1;
    ::WaitForSingleObject(process_, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process_, &code);
    ended_ = true;
    return code == 137 ? -1 : static_cast<int>(code);
}

}  // namespace testing_support
