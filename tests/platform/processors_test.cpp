// The threads ready to run, as the system's load line gives them: a number
// misread would make every large pass read ahead beside a busy program, or none.

#include <gtest/gtest.h>

#include "platform/processors.h"

namespace {

using z8x::platform::RunnableFromLoadAverage;

TEST(Processors, TheThreadsReadyToRunAreReadFromTheLoadLine) {
    struct Case {
        const char* text;
        std::optional<unsigned> runnable;
    };
    const Case cases[] = {
        {"0.52 0.58 0.59 2/211 4567\n", 2u},
        {"12.00 9.31 4.02 17/1033 998877", 17u},
        {"0.00 0.00 0.00 0/1 1", 0u},
        {"0.52 0.58 0.59 /211 4567", std::nullopt},
        {"0.52 0.58 0.59 2", std::nullopt},
        {"0.52 0.58 2/211 4567", std::nullopt},
        {"", std::nullopt},
        {"0.52 0.58 0.59 x/211 4567", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RunnableFromLoadAverage(c.text), c.runnable);
    }
}

TEST(Processors, ThisMachineSaysHowManyAreReadyAndTheCallerIsOneOfThem) {
    const auto runnable = z8x::platform::RunnableThreads();
    ASSERT_TRUE(runnable.has_value());
    EXPECT_GE(*runnable, 1u);
    EXPECT_GE(z8x::platform::OnlineProcessors(), z8x::platform::UsableProcessors());
}

}  // namespace
