#include "platform/processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace z8x::platform {

unsigned UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Fails only on machines with more processors than a cpu_set_t holds.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return std::max(std::thread::hardware_concurrency(), 1u);
    return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
}

}  // namespace z8x::platform
