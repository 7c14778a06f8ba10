#include "controls/in_hand_hold.h"

#include <utility>

void InHandHold::Hold(EntryId id, std::stop_source stop) {
    held_ = id;
    stop_ = std::move(stop);
    removed_ = false;
}

bool InHandHold::Release() {
    held_.reset();
    stop_ = std::stop_source(std::nostopstate);
    return std::exchange(removed_, false);
}

void InHandHold::Stop() {
    if (held_) stop_.request_stop();
}

void InHandHold::Removed(EntryId id) {
    if (!held_ || *held_ != id) return;
    removed_ = true;
    stop_.request_stop();
}
