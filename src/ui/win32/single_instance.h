#pragma once
// One Z8X33 per user session. A named mutex per user (its SID in the name, in
// the session's own namespace) tells a second start that one runs; the second
// then gives its paths to that instance's window in WM_COPYDATA messages, one
// frame of app/hand_over.h each, any number of them, and ends. The mutex goes with the process, however it ends, so a
// crash never blocks the next start.
//
// Threads: everything here runs on the UI thread.

#include <optional>
#include <string>
#include <vector>

#include "app/hand_over.h"
#include "app/hand_over_receiver.h"

#include "ui/win32/windows_api.h"

#include "ui/win32/unique_handle.h"

// WM_COPYDATA's dwData for a hand-over's frame, so no other message is taken for one.
inline constexpr ULONG_PTR kHandOverTag = 0x5A385832;  // "Z8X2"

// The frame a WM_COPYDATA message carries: nothing when it carries none, or
// more or less than one whole frame.
std::optional<HandOverFrame> FrameOf(const COPYDATASTRUCT& data);

// A later start sends each frame with the moment it stops waiting for the
// answer (app/hand_over_receiver.h, on GetTickCount64, the same clock in every
// process), in WM_COPYDATA's wParam. A frame the window comes to after that
// (it was busy) is refused: that start has told its user the files were not
// taken. 0: no deadline.
WPARAM HandOverDeadline();
bool SenderStillWaits(WPARAM deadline);

class SingleInstance {
public:
    // `name` empty: the user's own, in this session.
    explicit SingleInstance(std::wstring name = {});
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another instance of this user runs.
    bool IsFirst() const noexcept { return first_; }

    // Gives `paths` to the running instance's window. Waits a little for a
    // window that is still opening; past that, and for a window that does
    // not answer in time, NoAnswer.
    HandOverResult HandOver(const std::vector<std::wstring>& paths, bool start = false) const;

    // Makes `dialog` the window later starts hand their paths to.
    static void MarkAsReceiver(HWND dialog);

private:
    UniqueHandle<HANDLE, &::CloseHandle> mutex_;
    bool first_ = true;
};
