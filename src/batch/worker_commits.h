#pragma once
// The window's files named in batches, as the command line's are: an entry
// whose pass is over waits, its file complete but unnamed, until the batch is
// durable and named (a short while, or when no other entry can go first).
// Only then does it leave the list and count as done; one that could not be
// made durable stays, with its reason.

#include <chrono>
#include <filesystem>
#include <functional>
#include <unordered_set>

#include "codec/commit_batch.h"
#include "codec/file_pass.h"
#include "controls/file_queue.h"

class WorkerCommits {
public:
    // `settled` is called for each entry once its file is named on disk and
    // the entry has left `queue` (true), or when it could not be made durable
    // and stays with its reason (false).
    WorkerCommits(FileQueue& queue, std::function<void(EntryId, bool named)> settled);

    // Whether the entry's file waits in the batch: not to be tried again.
    bool Holds(EntryId id) const;
    // For a pass of `id` to join the batch.
    CommitBatch* batch() { return &batch_; }
    // Once named, `written` counts among the files this run wrote.
    std::function<void(const PassResult&)> NamedFor(EntryId id, std::filesystem::path written);
    // After a pass that joined the batch.
    void Joined(EntryId id);

    // Completes the batch once its first file has waited long enough.
    void CompleteIfDue();
    void Complete();
    bool empty() const { return waiting_.empty(); }

    // How long a finished file may wait for others: the list shows the run
    // moving, and a flush for every file would cost a journal commit each.
    static constexpr std::chrono::milliseconds kLongestWait{250};

private:
    FileQueue& queue_;
    std::function<void(EntryId, bool)> settled_;
    // Thousands of small files in a batch: looked up for every entry tried.
    std::unordered_set<EntryId> waiting_;
    std::chrono::steady_clock::time_point firstJoined_;
    CommitBatch batch_;
};
