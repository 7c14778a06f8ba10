#pragma once
// How a native list is brought in line with the shared list without rebuilding
// it: rebuilding loses the user's scroll position and selection, and a run
// changes one entry at a time.

#include <cstddef>
#include <vector>

#include "text/text.h"

// One contiguous replacement: from `at`, `erase` shown entries go and the
// `insert` wanted entries starting at `at` take their place.
struct ListEdit {
    std::size_t at = 0;
    std::size_t erase = 0;
    std::size_t insert = 0;
    bool empty() const noexcept { return erase == 0 && insert == 0; }
};

// Keeps the longest common head, then the longest common tail of what is left.
ListEdit PlanListEdit(const std::vector<Text>& shown, const std::vector<Text>& wanted);
