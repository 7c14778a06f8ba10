#pragma once
// The views' journal of the queue: what changed since a view last looked, so
// a view refreshes in proportion to the change, not to the queue's length.
// It keeps the queue's last changes, each a row inserted, removed or renoted
// at its index; a view further behind takes every row.
//
// Threads: the queue records into it on whichever thread changed the queue
// (the worker, a walk, the UI thread), under the queue's lock; views read it
// on their UI thread. Its own lock (SharedControl's) guards the changes kept;
// it is taken inside the queue's lock and never the other way round, and
// nothing is called while it is held. A bound view is told of each settled
// change on the thread that made it (shared_control.h).

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "controls/file_queue.h"
#include "controls/queue_entry.h"
#include "controls/shared_control.h"

class ChangeJournal final : public SharedControl, public QueueWatcher {
public:
    // Enough for the frames a busy run fits between two refreshes of a view.
    static constexpr std::size_t kKept = 8192;

    // What a view needs to catch up from `version`: the changes since, in
    // order, or every row when those are no longer all kept.
    struct RowsUpdate {
        std::uint64_t version = 0;  // the view has seen this much once it has applied the rest
        std::optional<std::vector<RowKey>> all;
        std::vector<RowChange> changes;
    };

    // Records `queue`'s changes from now on; `queue` must outlive the journal's use.
    explicit ChangeJournal(FileQueue& queue);
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    // From a view that has seen `version` (0: nothing yet). A refresh costs
    // the change, not a walk over the queue while the worker waits for it.
    RowsUpdate RowsSince(std::uint64_t version) const;
    // Tells a bound view to look again.
    void Invalidate() { NotifyChanged(); }

    // QueueWatcher: the queue's side.
    void Changed(const RowChange& change, std::uint64_t revision) override;
    void Lost(std::uint64_t revision) override;
    void Settled() override { NotifyChanged(); }
    std::size_t TellsAtMost() const override { return kKept; }

private:
    FileQueue& queue_;
    std::deque<RowChange> changes_;
    std::uint64_t revision_ = 0;  // the queue's, after the last change kept
};
