#pragma once
// Polls a condition that another thread or process makes true.

#include <chrono>
#include <thread>

namespace testing_support {

// True as soon as `pred` holds; false once `limit` passed without it.
template <typename Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testing_support
