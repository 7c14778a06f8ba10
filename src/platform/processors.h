#pragma once
// How many processors this process may run on now: its affinity, which
// `taskset`, `start /affinity` or a container's cpuset can narrow below what
// the machine has. At least 1.

namespace z8x::platform {

unsigned UsableProcessors();

}  // namespace z8x::platform
