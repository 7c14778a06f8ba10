#include "ui/win32/single_instance.h"

#include <sddl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <thread>

namespace {

// The window property that marks the running instance's dialog.
constexpr const wchar_t* kReceiverProperty = L"Z8X33.HandOverReceiver";
constexpr UINT kSendTimeoutMs = static_cast<UINT>(kHandOverPatience.count());

struct LocalFreeDeleter {
    void operator()(void* memory) const noexcept { ::LocalFree(memory); }
};

// The SID of the user this process runs as, as text; empty if it cannot be read.
std::wstring UserSid(HANDLE process) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
    const UniqueHandle<HANDLE, &::CloseHandle> owned(token);
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<std::byte> buffer(size);
    if (size == 0 || !::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
    LPWSTR text = nullptr;
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) return {};
    const std::unique_ptr<wchar_t, LocalFreeDeleter> freed(text);
    return text;
}

// The same user's: our queue is nobody else's to feed, nor theirs ours.
bool RunsAsThisUser(HWND window) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    const UniqueHandle<HANDLE, &::CloseHandle> process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return false;
    const std::wstring theirs = UserSid(process.get());
    return !theirs.empty() && theirs == UserSid(::GetCurrentProcess());
}

BOOL CALLBACK FindReceiver(HWND window, LPARAM found) {
    if (::GetPropW(window, kReceiverProperty) == nullptr || !RunsAsThisUser(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

HWND Receiver() {
    HWND found = nullptr;
    ::EnumWindows(FindReceiver, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

std::optional<HandOverFrame> FrameOf(const COPYDATASTRUCT& data) {
    if (data.dwData != kHandOverTag || data.lpData == nullptr) return std::nullopt;
    const std::string_view bytes(static_cast<const char*>(data.lpData), data.cbData);
    auto decoded = DecodeHandOverFrame(bytes);
    if (!decoded || decoded->malformed || decoded->used != bytes.size()) return std::nullopt;
    return std::move(decoded->frame);
}

WPARAM HandOverDeadline() { return static_cast<WPARAM>(HandOverDeadline(::GetTickCount64())); }

bool SenderStillWaits(WPARAM deadline) { return AnswerInTime(deadline, ::GetTickCount64()); }

SingleInstance::SingleInstance(std::wstring name) {
    if (name.empty()) {
        const std::wstring sid = UserSid(::GetCurrentProcess());
        if (sid.empty()) return;  // no way to tell users apart: run alone
        name = L"Local\\Z8X33-" + sid;
    }
    mutex_.reset(::CreateMutexW(nullptr, FALSE, name.c_str()));
    first_ = !mutex_ || ::GetLastError() != ERROR_ALREADY_EXISTS;
}

HandOverResult SingleInstance::HandOver(const std::vector<std::wstring>& paths, bool start) const {
    const auto until = std::chrono::steady_clock::now() + kHandOverPatience;
    HWND receiver = Receiver();
    while (receiver == nullptr && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        receiver = Receiver();
    }
    if (receiver == nullptr) return HandOverResult::NoAnswer;
    // The running window may then come to the front, which Windows allows
    // only to a process the foreground one lets.
    DWORD pid = 0;
    ::GetWindowThreadProcessId(receiver, &pid);
    ::AllowSetForegroundWindow(pid);
    // Our process and this moment: frames of another start are never mixed in.
    const std::uint64_t session = (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^
                                  static_cast<std::uint64_t>(::GetTickCount64());
    for (const std::string& frame : HandOverFrames(paths, session, start)) {
        COPYDATASTRUCT data{};
        data.dwData = kHandOverTag;
        data.cbData = static_cast<DWORD>(frame.size());
        data.lpData = const_cast<char*>(frame.data());
        DWORD_PTR taken = 0;
        if (::SendMessageTimeoutW(receiver, WM_COPYDATA, HandOverDeadline(), reinterpret_cast<LPARAM>(&data),
                                  SMTO_ABORTIFHUNG, kSendTimeoutMs, &taken) == 0 ||
            taken != TRUE) {
            return HandOverResult::NoAnswer;
        }
    }
    return HandOverResult::Taken;
}

void SingleInstance::MarkAsReceiver(HWND dialog) { ::SetPropW(dialog, kReceiverProperty, dialog); }
