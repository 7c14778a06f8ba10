#include "batch/retry_schedule.h"

#include <algorithm>
#include <iterator>

bool RetrySchedule::Due(EntryId id, Clock::time_point now) const {
    const auto it = due_.find(id);
    return it == due_.end() || it->second <= now;
}

void RetrySchedule::Failed(EntryId id, Clock::time_point now) { due_[id] = now + pause_; }

std::optional<RetrySchedule::Clock::time_point> RetrySchedule::NextDue(Clock::time_point now) {
    // Also how the records of entries removed meanwhile go: within one pause.
    std::erase_if(due_, [now](const auto& record) { return record.second <= now; });
    if (due_.empty()) return std::nullopt;
    return std::min_element(due_.begin(), due_.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
        ->second;
}
