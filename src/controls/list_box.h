#pragma once
// The queue: a sorted list of paths. Every operation is atomic against the other
// thread. Each entry also carries an identity that survives insertions above it,
// so the worker removes the entry it worked on, not whatever moved to its place.

#include <cstdint>
#include <optional>
#include <vector>

#include "controls/shared_control.h"
#include "controls/text.h"

class CListBox : public SharedControl {
public:
    using EntryId = std::uint64_t;
    struct Entry {
        EntryId id = 0;
        Text text;
    };

    // Inserts at the entry's sorted place; returns that index.
    int AddString(const Text& text);
    int GetCount() const;
    // False when `index` is not below the count; `text` is then left alone.
    bool GetText(int index, Text& text) const;
    // Returns the count left, or -1 when `index` is not below the count.
    int DeleteString(int index);
    // Asks the view to repaint the list.
    void Invalidate(bool erase = true);

    std::optional<Entry> GetEntry(int index) const;
    // Removes the entry with this identity, wherever it now stands.
    bool DeleteEntry(EntryId id);
    // The entries in order, for a view to draw.
    std::vector<Text> Snapshot() const;
    void ResetContent();

private:
    std::vector<Entry> entries_;
    EntryId nextId_ = 1;
};

// The order of the list: letters compared without regard to ASCII case, then
// exactly, so the order is total and the same on every platform.
bool ListOrderLess(const Text& a, const Text& b);
