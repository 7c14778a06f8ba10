#pragma once
// The end of a run, as the window tells it when the user is elsewhere.

#include <optional>

#include "text/text.h"

// What a run did, over every start of the worker it took.
struct RunTally {
    int files = 0;    // files done
    int seconds = 0;  // seconds counted while it ran
};

// The desktop notification for a run that has ended with the queue empty and
// nothing more to walk; none while the window is the active one (the user
// sees the end) or when the queue is not empty (the run was stopped).
std::optional<Text> RunEndNotice(const RunTally& tally, int queued, bool walking, bool windowActive);
