#include "ui/win32/drop_target_server.h"

#include <memory>
#include <string_view>

#include "ui/win32/com_object.h"
#include "ui/win32/drop_target.h"

namespace {

using namespace std::chrono_literals;

// Explorer drops at once once it has the target; this bounds a start by
// hand, or by a client that never drops.
constexpr auto kDropPatience = 60s;

bool IsEmbeddingSwitch(std::wstring_view word) {
    return word.size() == 10 && (word[0] == L'-' || word[0] == L'/') &&
           ::CompareStringOrdinal(word.data() + 1, 9, L"Embedding", 9, TRUE) == CSTR_EQUAL;
}

// Ends at WM_QUIT (taken from the queue) or at `until`.
void PumpUntilQuit(std::chrono::steady_clock::time_point until) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left <= 0ms) return;
        if (::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left.count()), QS_ALLINPUT,
                                          MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT) {
            return;
        }
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return;
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

}  // namespace

CLSID DropTargetClassId() {
    CLSID id{};
    const std::wstring text = DropTargetClassIdText();
    ::CLSIDFromString(text.c_str(), &id);
    return id;
}

std::wstring DropTargetClassIdText() {
    const std::string_view text = Z8X_DROP_TARGET_CLSID;
    return std::wstring(text.begin(), text.end());  // ASCII
}

bool IsComServerStart(const wchar_t* commandLine) {
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> words(::CommandLineToArgvW(commandLine, &count), ::LocalFree);
    return words && count == 2 && IsEmbeddingSwitch(words.get()[1]);
}

std::optional<std::vector<std::wstring>> ServeOneDrop(std::chrono::milliseconds patience) {
    const ComApartment apartment;
    if (!apartment) return std::nullopt;
    // Shared with the targets, which COM may keep a moment longer than this call.
    auto dropped = std::make_shared<std::optional<std::vector<std::wstring>>>();
    const ComPtr<IClassFactory> factory = MakePathDropTargetFactory([dropped](std::vector<std::wstring>&& paths) {
        if (*dropped) return;  // one drop per start
        *dropped = std::move(paths);
        // Seen once Drop has returned, so Explorer has its answer first.
        ::PostQuitMessage(0);
    });
    DWORD cookie = 0;
    // Single use: the next selection starts a server of its own.
    if (FAILED(::CoRegisterClassObject(DropTargetClassId(), factory.get(), CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE,
                                       &cookie))) {
        return std::nullopt;
    }
    PumpUntilQuit(std::chrono::steady_clock::now() + patience);
    ::CoRevokeClassObject(cookie);
    return std::move(*dropped);
}

std::optional<StartArguments> DropTargetStart(const wchar_t* commandLine) {
    if (!IsComServerStart(commandLine)) return std::nullopt;
    StartArguments start;
    if (auto paths = ServeOneDrop(kDropPatience)) {
        for (auto& path : *paths) start.sources.push_back({std::move(path)});
    }
    return start;
}
