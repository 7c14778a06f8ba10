// A walk's files shared between threads and told of in order: every item
// worked once, taken in order after its work, never too far ahead, and an
// end that leaves nothing running.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "in_order_lanes.h"

namespace {

// What the work and the taking saw, item by item.
struct Record {
    explicit Record(std::size_t count)
        : worked(std::make_unique<std::atomic<int>[]>(count)), over(std::make_unique<std::atomic<bool>[]>(count)) {}
    std::unique_ptr<std::atomic<int>[]> worked;
    std::unique_ptr<std::atomic<bool>[]> over;
    std::atomic<std::size_t> taken{0};
    std::atomic<std::size_t> worksStarted{0};
    std::atomic<bool> tooFarAhead{false};
    std::vector<std::size_t> order;
};

// Work that records itself, slower on some items so that the threads overtake each other.
std::function<void(std::size_t)> RecordingWork(Record& record, std::size_t ahead) {
    return [&record, ahead](std::size_t i) {
        record.worksStarted.fetch_add(1);
        if (i >= record.taken.load() + ahead) record.tooFarAhead = true;
        record.worked[i].fetch_add(1);
        if (i % 7 == 3) std::this_thread::sleep_for(std::chrono::microseconds(200));
        record.over[i] = true;
    };
}

TEST(InOrderLanes, WorksEveryItemOnceAndTakesEachInOrderAfterItsWork) {
    struct Case {
        std::size_t count, helpers, ahead;
    };
    constexpr Case cases[] = {{0, 1, 4}, {1, 1, 4}, {2, 1, 1}, {500, 0, 8}, {500, 1, 1}, {500, 1, 7}, {500, 3, 64}};
    for (const auto& [count, helpers, ahead] : cases) {
        SCOPED_TRACE(::testing::Message() << count << " items, " << helpers << " helpers, " << ahead << " ahead");
        Record record(count);
        bool takenBeforeItsWork = false;
        RunInOrder(count, Lanes{helpers, ahead}, RecordingWork(record, ahead), [&](std::size_t i) {
            if (!record.over[i]) takenBeforeItsWork = true;
            record.order.push_back(i);
            record.taken = i + 1;
            return true;
        });
        EXPECT_FALSE(takenBeforeItsWork);
        EXPECT_FALSE(record.tooFarAhead);
        ASSERT_EQ(record.order.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(record.order[i], i);
            EXPECT_EQ(record.worked[i].load(), 1) << "item " << i;
        }
    }
}

TEST(InOrderLanes, ATakeThatEndsTheRunStartsNoLaterWorkAndLeavesNothingRunning) {
    constexpr std::size_t kCount = 1000, kAhead = 16, kLast = 100;
    Record record(kCount);
    RunInOrder(kCount, Lanes{1, kAhead}, RecordingWork(record, kAhead), [&](std::size_t i) {
        record.order.push_back(i);
        record.taken = i + 1;
        return i != kLast;
    });
    const std::size_t started = record.worksStarted.load();
    EXPECT_EQ(record.order.size(), kLast + 1);
    EXPECT_LE(started, kLast + kAhead);
    EXPECT_FALSE(record.tooFarAhead);
    // Every work that started is over: none goes on after the return.
    std::size_t over = 0;
    for (std::size_t i = 0; i < kCount; ++i) {
        if (record.over[i]) ++over;
    }
    EXPECT_EQ(over, started);
}

TEST(InOrderLanes, WhatATakeThrowsReachesTheCallerOnceTheHelpersAreDone) {
    constexpr std::size_t kCount = 200, kAhead = 8;
    Record record(kCount);
    EXPECT_THROW(RunInOrder(kCount, Lanes{2, kAhead}, RecordingWork(record, kAhead),
                            [&](std::size_t i) -> bool {
                                record.taken = i + 1;
                                if (i == 50) throw std::runtime_error("take failed");
                                return true;
                            }),
                 std::runtime_error);
    const std::size_t started = record.worksStarted.load();
    std::size_t over = 0;
    for (std::size_t i = 0; i < kCount; ++i) {
        if (record.over[i]) ++over;
    }
    EXPECT_EQ(over, started);
    EXPECT_LE(started, 51 + kAhead);
}

}  // namespace
