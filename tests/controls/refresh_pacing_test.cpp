// A view's refreshes during a run: at once after a quiet spell, else at the
// end of the frame, and later after a slow one in a long list.

#include <gtest/gtest.h>

#include "controls/refresh_pacing.h"

namespace {

using namespace std::chrono_literals;
using Clock = RefreshPacing::Clock;

TEST(RefreshPacing, AChangeWaitsForTheFrameOrLongerAfterASlowRefreshOfALongList) {
    struct Case {
        const char* name;
        Clock::duration took;
        std::size_t rows;
        Clock::duration askedAfter;  // from the refresh's start
        Clock::duration wait;
    };
    const Case cases[] = {
        {"within the frame", 200us, 3, 5ms, 11ms},
        {"after the frame", 200us, 3, 17ms, 0ms},
        {"a slow refresh of a short list: the frame only", 10ms, 100, 5ms, 11ms},
        {"a quick refresh of a long list: the frame only", 500us, 100'000, 5ms, 11ms},
        {"a slow refresh of a long list: eight times as long again", 10ms, 100'000, 20ms, 70ms},
        {"a very slow one: a quarter of a second at most", 100ms, 100'000, 100ms, 250ms},
        {"a slow one that was just slow: at least a frame", 1ms, 100'000, 1ms, 16ms},
    };
    const Clock::time_point start{1h};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefreshPacing pacing;
        EXPECT_EQ(pacing.WaitBefore(start), Clock::duration::zero()) << "the first refresh is at once";
        pacing.Refreshed(start, c.took, c.rows);
        EXPECT_EQ(pacing.WaitBefore(start + c.askedAfter), c.wait);
    }
}

}  // namespace
