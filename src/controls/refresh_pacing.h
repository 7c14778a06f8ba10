#pragma once
// How often a window's view of a shared control refreshes. The worker changes
// several controls per small file; a view that refreshed for each would wake
// the UI thread thousands of times a second and cost the worker a system call
// each time. So the first change after a quiet spell shows at once, and those
// that follow within a frame join one refresh at its end. A refresh that took
// long in a big list (100,000 entries) lets the next wait a few frames more,
// so that a run's stream of changes costs the UI thread a bounded share of its
// time. UI thread only.

#include <chrono>
#include <cstddef>

class RefreshPacing {
public:
    using Clock = std::chrono::steady_clock;

    // How long a refresh asked for at `now` waits; zero: refresh now.
    Clock::duration WaitBefore(Clock::time_point now) const;
    // After a refresh that began at `start` and took `took`, in a view of `rows` rows.
    void Refreshed(Clock::time_point start, Clock::duration took, std::size_t rows);

private:
    Clock::time_point quietUntil_{};
};
