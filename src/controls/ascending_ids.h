#pragma once
// The queue's entries by identity: identities are handed out in ascending
// order, so a vector of (identity, place) kept in that order is found in by
// halving, with no hash. An entry removed leaves a gap, closed once the gaps
// outnumber the entries. 16 bytes an entry; the hash map it replaces cost
// about 58 (a node per entry and its buckets).

#include <algorithm>
#include <cstddef>
#include <vector>

#include "controls/queue_entry.h"

// `Handle`: small, default-constructed null, testable as a bool.
template <class Handle>
class AscendingIds {
public:
    // `id` is above every identity added before.
    void Append(EntryId id, Handle at) { slots_.push_back({id, at}); }
    // Room for `more` appends, growing as push_back would: batches of a walk
    // do not each copy the vector.
    void Reserve(std::size_t more) {
        const std::size_t needed = slots_.size() + more;
        if (needed > slots_.capacity()) slots_.reserve(std::max(needed, slots_.capacity() + slots_.capacity() / 2));
    }
    // Null when `id` is not kept.
    Handle Find(EntryId id) const {
        const auto at = SlotOf(id);
        return at == slots_.end() ? Handle() : at->at;
    }
    void Erase(EntryId id) {
        const auto at = SlotOf(id);
        if (at == slots_.end()) return;
        slots_[static_cast<std::size_t>(at - slots_.begin())].at = Handle();
        if (++gaps_ * 2 > slots_.size()) Close();
    }
    void Clear() {
        slots_ = {};
        gaps_ = 0;
    }

private:
    struct Slot {
        EntryId id = 0;
        Handle at;  // null: a gap
    };

    typename std::vector<Slot>::const_iterator SlotOf(EntryId id) const {
        const auto at = std::lower_bound(slots_.begin(), slots_.end(), id,
                                         [](const Slot& slot, EntryId key) { return slot.id < key; });
        return at != slots_.end() && at->id == id && at->at ? at : slots_.end();
    }
    void Close() {
        std::erase_if(slots_, [](const Slot& slot) { return !slot.at; });
        gaps_ = 0;
        // A queue that emptied does not keep its longest length's room.
        if (slots_.size() * 4 < slots_.capacity()) slots_.shrink_to_fit();
    }

    std::vector<Slot> slots_;
    std::size_t gaps_ = 0;
};
