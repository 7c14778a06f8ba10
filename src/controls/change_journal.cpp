#include "controls/change_journal.h"

ChangeJournal::ChangeJournal(FileQueue& queue) : queue_(queue) { queue_.Watch(this); }

ChangeJournal::~ChangeJournal() { queue_.Watch(nullptr); }

void ChangeJournal::Changed(const RowChange& change, std::uint64_t revision) {
    std::lock_guard lock(stateMutex_);
    changes_.push_back(change);
    if (changes_.size() > kKept) changes_.pop_front();
    revision_ = revision;
}

void ChangeJournal::Lost(std::uint64_t revision) {
    std::lock_guard lock(stateMutex_);
    changes_.clear();
    revision_ = revision;
}

ChangeJournal::RowsUpdate ChangeJournal::RowsSince(std::uint64_t version) const {
    {
        std::lock_guard lock(stateMutex_);
        // Each change kept moved the queue one revision on.
        const std::uint64_t oldest = revision_ - changes_.size();
        if (version >= oldest && version <= revision_) {
            RowsUpdate update;
            update.version = revision_;
            update.changes.assign(changes_.begin() + static_cast<std::ptrdiff_t>(version - oldest), changes_.end());
            return update;
        }
    }
    // Out of the journal's lock: the queue's lock comes first.
    FileQueue::Keyed keyed = queue_.Keys();
    RowsUpdate update;
    update.version = keyed.revision;
    update.all = std::move(keyed.keys);
    return update;
}
