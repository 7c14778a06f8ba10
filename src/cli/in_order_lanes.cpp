#include "in_order_lanes.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Who works on what. Items are claimed in order; a claimed item is finished
// by whoever claimed it. A thread that must wait sleeps (a spinning one would
// take the time from the thread it waits for on a busy machine), and is woken
// only then: one small file after another costs no wake-up.
class Claims {
public:
    Claims(std::size_t count, std::size_t ahead)
        : count_(count), ahead_(std::max<std::size_t>(ahead, 1)), done_(std::make_unique<std::atomic<bool>[]>(count)) {}

    // The next item to work on; none once all are claimed or the run is over.
    // `wait`: until there is room ahead, rather than none at once.
    std::optional<std::size_t> Claim(bool wait) {
        for (;;) {
            std::size_t next = next_.load();
            if (over_.load() || next >= count_) return std::nullopt;
            if (HasRoom(next)) {
                if (next_.compare_exchange_weak(next, next + 1)) return next;
                continue;
            }
            if (!wait) return std::nullopt;
            Sleep([&] { return !over_.load() && !HasRoom(next_.load()) && next_.load() < count_; });
        }
    }
    void Finish(std::size_t i) {
        done_[i].store(true);
        WakeSleepers();
    }
    bool IsDone(std::size_t i) const { return done_[i].load(); }
    void WaitDone(std::size_t i) {
        Sleep([&] { return !done_[i].load(); });
    }
    void Taken(std::size_t count) {
        taken_.store(count);
        WakeSleepers();
    }
    void End() {
        over_.store(true);
        WakeSleepers();
    }

private:
    bool HasRoom(std::size_t next) const { return next < taken_.load() + ahead_; }

    // Sleeps while `blocked` holds. The count of sleepers goes up before the
    // last look, and a waker changes the state before it looks at the count:
    // one of the two always sees the other.
    template <typename Blocked>
    void Sleep(Blocked blocked) {
        std::unique_lock lock(mutex_);
        sleepers_.fetch_add(1);
        woken_.wait(lock, [&] { return !blocked(); });
        sleepers_.fetch_sub(1);
    }
    void WakeSleepers() {
        if (sleepers_.load() == 0) return;
        const std::lock_guard lock(mutex_);
        woken_.notify_all();
    }

    const std::size_t count_;
    const std::size_t ahead_;
    std::unique_ptr<std::atomic<bool>[]> done_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> taken_{0};
    std::atomic<bool> over_{false};
    std::atomic<int> sleepers_{0};
    std::mutex mutex_;
    std::condition_variable woken_;
};

// Ends the run before the helpers are joined, however the caller leaves.
class EndOnLeave {
public:
    explicit EndOnLeave(Claims& claims) : claims_(claims) {}
    EndOnLeave(const EndOnLeave&) = delete;
    EndOnLeave& operator=(const EndOnLeave&) = delete;
    ~EndOnLeave() { claims_.End(); }

private:
    Claims& claims_;
};

}  // namespace

void RunInOrder(std::size_t count, const Lanes& lanes, const std::function<void(std::size_t)>& work,
                const std::function<bool(std::size_t)>& take) {
    if (count == 0) return;
    Claims claims(count, lanes.ahead);
    std::vector<std::jthread> helpers;
    helpers.reserve(lanes.helpers);
    try {
        for (std::size_t h = 0; h < lanes.helpers; ++h) {
            helpers.emplace_back([&claims, &work] {
                while (const auto i = claims.Claim(true)) {
                    work(*i);
                    claims.Finish(*i);
                }
            });
        }
    } catch (const std::system_error&) {
        // No thread to be had: the work is done with fewer, or on this one alone.
    }
    const EndOnLeave end(claims);
    for (std::size_t next = 0; next < count;) {
        if (claims.IsDone(next)) {
            if (!take(next)) return;
            claims.Taken(++next);
        } else if (const auto i = claims.Claim(false)) {
            work(*i);
            claims.Finish(*i);
        } else {
            claims.WaitDone(next);
        }
    }
}
