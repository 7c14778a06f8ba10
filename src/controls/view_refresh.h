#pragma once
// When a window's view of a shared control draws: the rule both windows
// (src/ui/qt, src/ui/win32) follow, which they only wire to their toolkit.
//
// A control tells its view of a change on the thread that made it, often the
// worker. The view then posts one call to its UI thread; a pending mark makes
// one post serve a whole burst. On the UI thread the view draws at once after
// a quiet spell, else at the end of the frame, later after a slow refresh of
// a long list (refresh_pacing.h); the mark is cleared before the control is
// read, so a change made while the view draws posts again.
//
// Threads: Changed and Unposted on any thread; Wait and Draw on the view's UI
// thread alone. The pending mark is atomic; the pacing belongs to the UI thread.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>

#include "controls/refresh_pacing.h"

class ViewRefresh {
public:
    using Clock = RefreshPacing::Clock;
    using Now = Clock::time_point (*)();

    // `now`: the clock (a test's, to count time rather than wait it out).
    explicit ViewRefresh(Now now = &Clock::now) : now_(now) {}

    // A change: true when the caller must post one refresh to the UI thread
    // (none was pending).
    bool Changed() { return !pending_.exchange(true); }
    // The post failed: the next change posts again.
    void Unposted() { pending_.store(false); }

    // On the posted call, or when a wait ends: how long the refresh still
    // waits; zero: draw now. Changes meanwhile join it.
    std::chrono::milliseconds Wait() const;
    // Draws now: `draw` reads the control, updates the widget and returns how
    // many rows the view shows, for the pacing of the next.
    void Draw(const std::function<std::size_t()>& draw);

private:
    Now now_;
    std::atomic<bool> pending_{false};
    RefreshPacing pacing_;
};
