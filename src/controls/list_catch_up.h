#pragma once
// How a list view's rows catch up with the queue, for both windows: the
// changes since the rows were last brought in line are replayed, a run of rows
// at a time; when those are no longer all kept (change_journal.h) or do not
// fit the rows, the rows are compared with every entry by identity
// (row_edits.h), and only those that came or went change. A view whose every
// inserted or removed row costs a message of its own (the Win32 list) sets
// its rows anew in one step instead when more than `rebuildAbove` rows move.
//
// The UI thread of the view alone.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "controls/change_journal.h"
#include "controls/queue_entry.h"
#include "controls/row_edits.h"

// A view's rows: the toolkit's part.
class ListRows {
public:
    virtual std::size_t RowCount() const = 0;
    virtual std::vector<RowKey> RowKeys() const = 0;
    // Runs that fit the rows (RunsFit), of `changes`, applied in order.
    virtual void ReplayRuns(const std::vector<RowRun>& runs, const std::vector<RowChange>& changes) = 0;
    // Edits (PlanRowEdits of RowKeys() and `wanted`), applied in order.
    virtual void ApplyEdits(const std::vector<RowEdit>& edits, const std::vector<RowKey>& wanted) = 0;
    // Every row anew; only for a catch-up that may rebuild.
    virtual void Rebuild(const std::vector<RowKey>& wanted) = 0;

protected:
    ~ListRows() = default;
};

class ListCatchUp {
public:
    static constexpr std::size_t kNeverRebuild = std::numeric_limits<std::size_t>::max();
    // For a list whose rows come and go one message each: above this many at
    // once, one message that sets the count is cheaper (under Wine, 100,000
    // inserts took about 20 s).
    static constexpr std::size_t kRowMessagesAtMost = 256;

    explicit ListCatchUp(std::size_t rebuildAbove = kNeverRebuild) : rebuildAbove_(rebuildAbove) {}

    // Brings `rows` in line with the queue `journal` records.
    void CatchUp(const ChangeJournal& journal, ListRows& rows);

private:
    std::size_t rebuildAbove_;
    std::uint64_t seen_ = 0;  // of the journal's changes, those the rows show
};
