#pragma once
// The queue: a sorted list of paths, each entry with its identity and its
// failure notes (why its file last failed and how often it did, so every
// window can say why a file waits: app/row_look.h), and the hold on the
// worker's file in hand (in_hand_hold.h).
//
// Threads: the worker (reads, holds, notes, removes what it wrote), the UI
// thread (drops, Delete, clearing, the rows a view draws) and a folder walk
// (adds) all call it. One mutex of its own guards everything here; every
// operation is atomic against the others and holds it only while it reads or
// changes the entries. A watcher (the views' journal, change_journal.h) hears
// of each change under that lock, in order, and once more after it is released.

#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

#include "controls/ascending_ids.h"
#include "controls/compact_text.h"
#include "controls/in_hand_hold.h"
#include "controls/order_statistic_tree.h"
#include "controls/queue_entry.h"
#include "text/text.h"

// Told of the queue's changes. Changed and Lost run under the queue's lock,
// in the order of the changes: they must not block or call back into the
// queue. Settled runs after the lock is released, once per call that changed
// the queue.
class QueueWatcher {
public:
    // One change; the queue is now at `revision`.
    virtual void Changed(const RowChange& change, std::uint64_t revision) = 0;
    // Changes too many to tell one by one (or none yet): the queue is now at
    // `revision`, and what it was before cannot be replayed.
    virtual void Lost(std::uint64_t revision) = 0;
    virtual void Settled() = 0;
    // A call that makes more changes than this tells them as Lost.
    virtual std::size_t TellsAtMost() const = 0;

protected:
    ~QueueWatcher() = default;
};

class FileQueue {
public:
    // Every row's key at one revision.
    struct Keyed {
        std::uint64_t revision = 0;
        std::vector<RowKey> keys;
    };

    FileQueue() = default;
    FileQueue(const FileQueue&) = delete;
    FileQueue& operator=(const FileQueue&) = delete;

    // The one watcher, told first of the revision it starts from (Lost).
    // Before any other thread uses the queue; null: none.
    void Watch(QueueWatcher* watcher);

    // Inserts at the entry's sorted place; returns that index.
    std::size_t Add(const Text& text);
    // Many at once, one settling for the watcher. The texts are taken, each
    // freed once its entry holds it: a list of 100,000 paths is not held twice.
    void AddMany(std::vector<Text> texts);
    std::size_t Count() const;
    std::optional<QueueEntry> At(std::size_t index) const;
    // The count left; none when `index` is not below the count.
    std::optional<std::size_t> RemoveAt(std::size_t index);
    // Removes the entry with this identity, wherever it now stands.
    bool Remove(EntryId id);
    void Clear();

    // The texts in order.
    std::vector<Text> Texts() const;
    // The texts of the entries equal to `text` but for ASCII letter case: a
    // look in the sorted list, not a walk over it.
    std::vector<Text> TextsLike(const Text& text) const;
    std::vector<QueueEntry> Entries() const;
    Keyed Keys() const;
    // The entries with these identities, in the order asked; those gone are left out.
    std::vector<QueueEntry> EntriesWith(const std::vector<EntryId>& ids) const;
    // The entry with this identity, if it is still listed.
    std::optional<QueueEntry> EntryWith(EntryId id) const;

    // One more failed attempt for the entry with this identity, and its reason.
    bool NoteFailure(EntryId id, const Text& reason);
    // Entries whose file has failed at least once.
    std::size_t FailingCount() const;

    // The worker's file in hand: removing that entry, by any means, requests
    // `stop`, so its pass ends and leaves nothing behind.
    void HoldInHand(EntryId id, std::stop_source stop);
    // Ends the hold; true when the entry was removed while it was held.
    bool ReleaseInHand();
    // Stops the pass of the entry in hand, if any (the worker's own stop).
    void StopInHand();
    // The entry whose file the worker has in hand; none between its attempts.
    std::optional<EntryId> InHand() const;

    // Tells the watcher to look again, with nothing changed.
    void Touch();

private:
    // Ordered by text with ListOrderLess, equal texts in their adding order; a
    // tree that also counts its nodes, so that an index is found from an entry
    // and an entry from an index in a few steps, whatever the queue's length.
    struct Key {
        CompactText text;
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

    Tree::iterator InsertLocked(TextView text);
    std::size_t TellLocked(RowChange::Kind kind, Tree::const_iterator at);
    void LoseLocked();
    void EraseLocked(Tree::iterator at);
    QueueEntry EntryOf(Tree::const_iterator at) const;
    std::uint32_t ReasonLocked(const Text& reason);
    // After the lock is released.
    void Settle() const;

    mutable std::mutex mutex_;
    QueueWatcher* watcher_ = nullptr;
    // Before the entries, whose texts use it; a look (TextsLike) makes a text too.
    mutable FolderTable folders_;
    Tree entries_;
    AscendingIds<Tree::Handle> byId_;
    // The reasons given, each once: a handful of texts that many entries
    // share. A text in every entry made each of a long queue 32 bytes larger.
    std::vector<Text> reasons_;
    std::uint64_t revision_ = 1;
    std::size_t failing_ = 0;
    EntryId nextId_ = 1;
    InHandHold inHand_;
};

// The order of the queue: letters compared without regard to ASCII case, then
// exactly, so the order is total and the same on every platform.
bool ListOrderLess(const Text& a, const Text& b);
