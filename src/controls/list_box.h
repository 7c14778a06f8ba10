#pragma once
// The queue: a sorted list of paths. Every operation is atomic against the other
// thread. Each entry also carries an identity that survives insertions above it,
// so the worker removes the entry it worked on, not whatever moved to its place.
// An entry also remembers why its file last failed and how often it did, so
// every window can say why a file waits (app/row_look.h).

#include <cstdint>
#include <deque>
#include <optional>
#include <stop_token>
#include <unordered_map>
#include <vector>

#include "controls/order_statistic_tree.h"
#include "controls/shared_control.h"
#include "text/text.h"

class CListBox : public SharedControl {
public:
    using EntryId = std::uint64_t;
    struct Entry {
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
    // What a view needs to catch up from `version`: the changes since, in
    // order, or every row when those are no longer all kept.
    struct RowsUpdate {
        std::uint64_t version = 0;  // the view has seen this much once it has applied the rest
        std::optional<std::vector<RowKey>> all;
        std::vector<RowChange> changes;
    };

    // Inserts at the entry's sorted place; returns that index.
    int AddString(const Text& text);
    // Many at once, one change for the view.
    void AddStrings(const std::vector<Text>& texts);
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
    // The texts of the entries equal to `text` but for ASCII letter case: a
    // look in the sorted list, not a walk over it.
    std::vector<Text> TextsLike(const Text& text) const;
    std::vector<Entry> Entries() const;
    std::vector<RowKey> Keys() const;
    // From a view that has seen `version` (0: nothing yet). A refresh costs
    // the change, not a walk over the list while the worker waits for it.
    RowsUpdate RowsSince(std::uint64_t version) const;
    // The entries with these identities, in the order asked; those gone are left out.
    std::vector<Entry> EntriesWith(const std::vector<EntryId>& ids) const;
    // The entry with this identity, if it is still listed.
    std::optional<Entry> EntryWith(EntryId id) const;
    void ResetContent();

    // One more failed attempt for the entry with this identity, and its reason.
    bool NoteFailure(EntryId id, const Text& reason);
    // Entries whose file has failed at least once.
    int FailingCount() const;

    // The worker's file in hand: removing that entry, by any means, requests
    // `stop`, so its pass ends and leaves nothing behind.
    void HoldInHand(EntryId id, std::stop_source stop);
    // Ends the hold; true when the entry was removed while it was held.
    bool ReleaseInHand();
    // Stops the pass of the entry in hand, if any (the worker's own stop).
    void StopInHand();
    // The entry whose file the worker has in hand; none between its attempts.
    std::optional<EntryId> InHand() const;

private:
    // Ordered by text with ListOrderLess, equal texts in their adding order; a
    // tree that also counts its nodes, so that an index is found from an entry
    // and an entry from an index in a few steps, whatever the queue's length.
    struct Key {
        Text text;
        EntryId id = 0;
    };
    struct KeyOrder {
        bool operator()(const Key& a, const Key& b) const;
    };
    struct Notes {
        int failures = 0;
        // In reasons_, plus one; 0 until an attempt failed.
        std::uint32_t reason = 0;
    };
    using Tree = OrderStatisticTree<Key, Notes, KeyOrder>;

    Tree::iterator InsertLocked(const Text& text);
    void EraseLocked(Tree::iterator at);
    std::vector<RowKey> KeysLocked() const;
    void LogLocked(RowChange::Kind kind, Tree::const_iterator at);
    // Views behind now take every row: for changes too many to replay.
    void ForgetChangesLocked();
    // Under the state lock, for every removal.
    void ForgetLocked(EntryId id);
    Entry EntryOf(Tree::const_iterator at) const;
    std::uint32_t ReasonLocked(const Text& reason);

    Tree entries_;
    std::unordered_map<EntryId, Tree::iterator> byId_;
    // The reasons given, each once: a handful of texts that many entries
    // share. A text in every entry made each of a long queue 32 bytes larger.
    std::vector<Text> reasons_;
    // The last changes, up to `version_`; a view further behind takes every row.
    std::deque<RowChange> changes_;
    std::uint64_t version_ = 1;
    int failing_ = 0;
    EntryId nextId_ = 1;
    std::optional<EntryId> inHand_;
    std::stop_source inHandStop_{std::nostopstate};
    bool inHandRemoved_ = false;
};

// The order of the list: letters compared without regard to ASCII case, then
// exactly, so the order is total and the same on every platform.
bool ListOrderLess(const Text& a, const Text& b);
