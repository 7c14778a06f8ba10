#include "platform/processors.h"

#include <windows.h>

#include <algorithm>
#include <bit>
#include <thread>

namespace z8x::platform {

unsigned UsableProcessors() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) || process == 0) {
        return std::max(std::thread::hardware_concurrency(), 1u);
    }
    return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
}

unsigned OnlineProcessors() { return std::max(std::thread::hardware_concurrency(), 1u); }

// Windows keeps no ready-thread count that costs as little to read.
std::optional<unsigned> RunnableThreads() { return std::nullopt; }

}  // namespace z8x::platform
