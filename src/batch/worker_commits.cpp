#include "batch/worker_commits.h"

#include <utility>

#include "batch/wait_reason.h"
#include "batch/written_files.h"
#include "platform/file.h"

namespace {

// Open files the window needs besides its passes'.
constexpr std::size_t kOpenFilesBesides = 64;

}  // namespace

WorkerCommits::WorkerCommits(FileQueue& queue, std::function<void(EntryId, bool)> settled)
    : queue_(queue), settled_(std::move(settled)), batch_(CommitBatch::DefaultCapacity()) {
    // Once, to its full size: grown file by file, the table of open files
    // would wait out a kernel grace period at every doubling (the window's
    // process has threads from its start).
    z8x::platform::ReserveOpenFiles(2 * batch_.capacity() + kOpenFilesBesides);
}

bool WorkerCommits::Holds(EntryId id) const { return waiting_.contains(id); }

std::function<void(const PassResult&)> WorkerCommits::NamedFor(EntryId id, std::filesystem::path written) {
    return [this, id, written = std::move(written)](const PassResult& result) {
        waiting_.erase(id);
        if (result.ok()) {
            NoteWritten(written);
            // By identity: drops meanwhile may have moved it.
            queue_.Remove(id);
            settled_(id, true);
            return;
        }
        if (const auto reason = WaitReasonOf(result)) queue_.NoteFailure(id, WaitReasonText(*reason));
        settled_(id, false);
    };
}

void WorkerCommits::Joined(EntryId id) {
    // The batch may have completed as the pass joined it (full): then the
    // entry is gone from it already.
    if (batch_.empty()) return;
    if (waiting_.empty()) firstJoined_ = std::chrono::steady_clock::now();
    waiting_.insert(id);
}

void WorkerCommits::CompleteIfDue() {
    if (!waiting_.empty() && std::chrono::steady_clock::now() - firstJoined_ >= kLongestWait) Complete();
}

void WorkerCommits::Complete() {
    batch_.Complete();
    waiting_.clear();
}
