#include "batch/worker_commits.h"

#include <algorithm>
#include <utility>

#include "batch/wait_reason.h"
#include "batch/written_files.h"
#include "controls/shared_controls.h"

WorkerCommits::WorkerCommits(std::function<void(CListBox::EntryId, bool)> settled)
    : settled_(std::move(settled)), batch_(CommitBatch::DefaultCapacity()) {}

bool WorkerCommits::Holds(CListBox::EntryId id) const {
    return std::find(waiting_.begin(), waiting_.end(), id) != waiting_.end();
}

std::function<void(const PassResult&)> WorkerCommits::NamedFor(CListBox::EntryId id, std::filesystem::path written) {
    return [this, id, written = std::move(written)](const PassResult& result) {
        std::erase(waiting_, id);
        if (result.ok()) {
            NoteWritten(written);
            // By identity: drops meanwhile may have moved it.
            g_listFiles.DeleteEntry(id);
            settled_(id, true);
            return;
        }
        if (const auto reason = WaitReasonOf(result)) g_listFiles.NoteFailure(id, WaitReasonText(*reason));
        settled_(id, false);
    };
}

void WorkerCommits::Joined(CListBox::EntryId id) {
    // The batch may have completed as the pass joined it (full): then the
    // entry is gone from it already.
    if (batch_.empty()) return;
    if (waiting_.empty()) firstJoined_ = std::chrono::steady_clock::now();
    waiting_.push_back(id);
}

void WorkerCommits::CompleteIfDue() {
    if (!waiting_.empty() && std::chrono::steady_clock::now() - firstJoined_ >= kLongestWait) Complete();
}

void WorkerCommits::Complete() {
    batch_.Complete();
    waiting_.clear();
}
