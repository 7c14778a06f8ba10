#pragma once
// How many processors this process may run on now: its affinity, which
// `taskset`, `start /affinity` or a container's cpuset can narrow below what
// the machine has. At least 1. And how many of the machine's other work keeps
// busy at this moment, where the system says.

#include <optional>
#include <string_view>

namespace z8x::platform {

unsigned UsableProcessors();

// The machine's processors that run anything at all. At least 1.
unsigned OnlineProcessors();

// Threads of the whole system ready to run at this moment, the caller's
// included: the least of a few looks, as one look may catch a passing kernel
// thread. None where the system does not say (Windows).
std::optional<unsigned> RunnableThreads();

#ifndef _WIN32
// From the text of /proc/loadavg ("0.52 0.58 0.59 2/211 4567"): the number
// of threads ready to run, before the slash. None for text of another shape.
std::optional<unsigned> RunnableFromLoadAverage(std::string_view text);
#endif

}  // namespace z8x::platform
