#pragma once
// An attempt that throws must not end the program: the entry it was on gets
// a reason and waits, and the worker goes on with the next.
//
// Threads: the worker's.

#include <functional>

#include "controls/file_queue.h"

// Runs `attempt` for the entry `id` of `queue`; false when it threw. The entry's hold
// (if the attempt took one) is then released, and it is told why.
bool RunGuarded(FileQueue& queue, EntryId id, const std::function<void()>& attempt) noexcept;

// For the worker thread's body: true when `body` ended normally.
bool RunThreadGuarded(const std::function<void()>& body) noexcept;
