#pragma once
// The window's list as the original layout names it (g_listFiles): the queue
// (file_queue.h) and its views' journal (change_journal.h), with the list
// box's own names over them. The worker, the walk and the presenter are given
// the queue itself; views bind to the journal.
//
// Threads: as its two parts say; it adds no state and no lock of its own.

#include <optional>
#include <utility>
#include <vector>

#include "controls/change_journal.h"
#include "controls/file_queue.h"
#include "controls/queue_entry.h"
#include "text/text.h"

class CListBox {
public:
    using EntryId = ::EntryId;
    using Entry = QueueEntry;
    using RowKey = ::RowKey;
    using RowChange = ::RowChange;
    using RowsUpdate = ChangeJournal::RowsUpdate;

    CListBox() = default;
    CListBox(const CListBox&) = delete;
    CListBox& operator=(const CListBox&) = delete;

    FileQueue& Queue() { return queue_; }
    const FileQueue& Queue() const { return queue_; }
    ChangeJournal& Journal() { return journal_; }
    const ChangeJournal& Journal() const { return journal_; }

    // Inserts at the entry's sorted place; returns that index.
    int AddString(const Text& text) { return static_cast<int>(queue_.Add(text)); }
    void AddStrings(std::vector<Text> texts) { queue_.AddMany(std::move(texts)); }
    int GetCount() const { return static_cast<int>(queue_.Count()); }
    // False when `index` is not below the count; `text` is then left alone.
    bool GetText(int index, Text& text) const;
    // Returns the count left, or -1 when `index` is not below the count.
    int DeleteString(int index);
    void ResetContent() { queue_.Clear(); }
    // Asks the view to repaint the list.
    void Invalidate(bool erase = true) {
        (void)erase;
        journal_.Invalidate();
    }

    std::optional<Entry> GetEntry(int index) const;
    bool DeleteEntry(EntryId id) { return queue_.Remove(id); }
    // The entries' texts in order.
    std::vector<Text> Snapshot() const { return queue_.Texts(); }
    RowsUpdate RowsSince(std::uint64_t version) const { return journal_.RowsSince(version); }
    // What the windows ask of the queue about a row and the worker.
    std::optional<Entry> EntryWith(EntryId id) const { return queue_.EntryWith(id); }
    std::optional<EntryId> InHand() const { return queue_.InHand(); }

private:
    FileQueue queue_;
    ChangeJournal journal_{queue_};  // after the queue: it watches it
};
