#pragma once
// What the queue holds of a file, and how it tells a view of a change: types
// the queue, its views' journal and the windows share.

#include <cstddef>
#include <cstdint>

#include "text/text.h"

// An entry's identity: it survives insertions above it, so the worker removes
// the entry it worked on, not whatever moved to its place. Never 0.
using EntryId = std::uint64_t;

struct QueueEntry {
    EntryId id = 0;
    Text text;
    int failures = 0;  // attempts that failed
    Text reason;       // why the last one failed; empty until one did
};

// What a view compares to see which rows came, went or changed their notes,
// without copying every path.
struct RowKey {
    EntryId id = 0;
    int failures = 0;
    friend bool operator==(const RowKey&, const RowKey&) = default;
};

// A change as a view replays it: a row inserted at `index` (where it now
// stands) or removed from it (where it stood), or a row's failure count.
struct RowChange {
    enum class Kind : std::uint8_t { Insert, Remove, Notes };
    Kind kind = Kind::Insert;
    std::size_t index = 0;
    RowKey key;  // the row inserted or renoted; the row removed
    friend bool operator==(const RowChange&, const RowChange&) = default;
};
