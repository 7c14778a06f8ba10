#pragma once
// The worker's file in hand and the stop of its pass: removing that entry, by
// any means, requests the stop, so the pass ends and leaves nothing behind.
//
// It lives with the queue, not the worker: a removal and the stop it asks for
// must be one step under the queue's lock. Were the worker to look after a
// removal, an entry removed between the worker's hold and its look would go
// on being written after the user took it out.
//
// Not thread-safe by itself: FileQueue owns it and calls it under its lock.

#include <optional>
#include <stop_token>

#include "controls/queue_entry.h"

class InHandHold {
public:
    void Hold(EntryId id, std::stop_source stop);
    // Ends the hold; true when the entry was removed while it was held.
    bool Release();
    // The worker's own stop.
    void Stop();
    // The entry `id` leaves the queue.
    void Removed(EntryId id);
    std::optional<EntryId> Held() const { return held_; }

private:
    std::optional<EntryId> held_;
    std::stop_source stop_{std::nostopstate};
    bool removed_ = false;
};
