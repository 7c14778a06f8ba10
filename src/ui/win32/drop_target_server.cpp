#include "ui/win32/drop_target_server.h"

#include <algorithm>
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

// After the drop, how long the client may take to let go of its target.
constexpr auto kReleasePatience = 5s;

// Ends at WM_QUIT (taken from the queue), at `until`, or once `done` holds
// (looked at every `every`).
template <class Done>
void PumpUntil(std::chrono::steady_clock::time_point until, std::chrono::milliseconds every, const Done& done) {
    for (;;) {
        if (done()) return;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left <= 0ms) return;
        const auto wait = std::min(left, every);
        if (::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(wait.count()), QS_ALLINPUT,
                                          MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT) {
            continue;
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

std::optional<std::vector<std::wstring>> ServeOneDrop(const ComApartment& apartment,
                                                      std::chrono::milliseconds patience) {
    if (!apartment) return std::nullopt;
    // Shared with the targets, which COM may keep a moment longer than this call.
    auto dropped = std::make_shared<std::optional<std::vector<std::wstring>>>();
    ComPtr<IClassFactory> factory = MakePathDropTargetFactory([dropped](std::vector<std::wstring>&& paths) {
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
    PumpUntil(std::chrono::steady_clock::now() + patience, 1h, [] { return false; });
    ::CoRevokeClassObject(cookie);
    factory.reset();
    // The client releases its target after Drop returns: served here while
    // the last target, the only other holder of `dropped`, is still held, or
    // for a moment, so a start that only hands its paths over answers it
    // before it ends; a later release finds the apartment the caller keeps.
    PumpUntil(std::chrono::steady_clock::now() + kReleasePatience, 20ms,
              [&dropped] { return dropped.use_count() == 1; });
    return std::move(*dropped);
}

std::optional<StartArguments> DropTargetStart(const wchar_t* commandLine, std::optional<ComApartment>& apartment) {
    if (!IsComServerStart(commandLine)) return std::nullopt;
    apartment.emplace();
    StartArguments start;
    if (auto paths = ServeOneDrop(*apartment, kDropPatience)) {
        for (auto& path : *paths) start.sources.push_back({std::move(path)});
    }
    return start;
}
