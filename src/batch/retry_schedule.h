#pragma once
// When each failing entry may be tried again: one pause after its own last
// failure. The entries below it go on meanwhile, so one broken entry at the
// top of a long queue costs its retries, not a pause per file done.
//
// Used by the worker thread alone.

#include <chrono>
#include <optional>
#include <unordered_map>

#include "controls/queue_entry.h"

class RetrySchedule {
public:
    using Clock = std::chrono::steady_clock;

    explicit RetrySchedule(Clock::duration pause) : pause_(pause) {}

    // False while the entry waits out the pause after its last failure.
    bool Due(EntryId id, Clock::time_point now) const;
    void Failed(EntryId id, Clock::time_point now);
    // Done or removed: nothing waits for it any more.
    void Forget(EntryId id) { due_.erase(id); }
    // The first moment an entry that waits becomes due; none when none waits.
    // Entries that are due already are let go of first.
    std::optional<Clock::time_point> NextDue(Clock::time_point now);

private:
    Clock::duration pause_;
    std::unordered_map<EntryId, Clock::time_point> due_;
};
