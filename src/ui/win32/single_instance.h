#pragma once
// One Z8X33 per user session. A named mutex per user (its SID in the name, in
// the session's own namespace) tells a second start that one runs; the second
// then gives its paths to that instance's window in a WM_COPYDATA message and
// ends. The mutex goes with the process, however it ends, so a crash never
// blocks the next start.
//
// Threads: everything here runs on the UI thread.

#include <string>
#include <vector>

#include "ui/win32/windows_api.h"
#include "ui/win32/unique_handle.h"

// WM_COPYDATA's dwData for a hand-over, so no other message is taken for one.
inline constexpr ULONG_PTR kHandOverTag = 0x5A385831;  // "Z8X1"

// The paths as one block: each ended by a NUL, the whole by another.
std::wstring EncodeHandOver(const std::vector<std::wstring>& paths);
std::vector<std::wstring> DecodeHandOver(const COPYDATASTRUCT& data);

class SingleInstance {
public:
    // `name` empty: the user's own, in this session.
    explicit SingleInstance(std::wstring name = {});
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another instance of this user runs.
    bool IsFirst() const noexcept { return first_; }

    // Gives `paths` to the running instance's window: true when it took them.
    // Waits a little for a window that is still opening.
    bool HandOver(const std::vector<std::wstring>& paths) const;

    // Makes `dialog` the window later starts hand their paths to.
    static void MarkAsReceiver(HWND dialog);

private:
    UniqueHandle<HANDLE, &::CloseHandle> mutex_;
    bool first_ = true;
};
