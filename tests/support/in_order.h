#pragma once
// For views that may skip states a burst of changes went through: what was
// shown must be states of the run, in the run's order.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace testing_support {

template <typename T>
::testing::AssertionResult FollowsInOrder(const std::vector<T>& shown, const std::vector<T>& run) {
    auto at = run.begin();
    for (const T& state : shown) {
        at = std::find(at, run.end(), state);
        if (at == run.end()) {
            return ::testing::AssertionFailure() << "not in the run's order: " << ::testing::PrintToString(state);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
