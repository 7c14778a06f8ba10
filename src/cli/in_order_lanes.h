#pragma once
// Work on many items shared by the calling thread and helpers, each item's
// outcome then taken on the calling thread in the items' order: a walk's
// small files passed on two processors and told of as one thread would.

#include <cstddef>
#include <functional>

struct Lanes {
    // Threads besides the caller's.
    std::size_t helpers = 1;
    // How far work may run past the last item taken: what is done and not yet
    // taken holds its resources (a small file's pass, an open file). Item i
    // and item i + ahead are never both worked on or waiting to be taken.
    std::size_t ahead = 64;
};

// Runs work(i) for every i < count and take(i) for each, in order, once its
// work is over. take returning false ends the run: no work starts after it,
// and take hears of no later item. Work already started finishes first.
// Threads: work runs on the caller's thread or a helper's; take on the
// caller's. `work` must not throw; what take throws ends the run and is passed on.
void RunInOrder(std::size_t count, const Lanes& lanes, const std::function<void(std::size_t)>& work,
                const std::function<bool(std::size_t)>& take);
