#include "controls/refresh_pacing.h"

#include <algorithm>

namespace {

using namespace std::chrono_literals;

constexpr RefreshPacing::Clock::duration kFrame = 16ms;
// Only a refresh longer than this, in a view of more rows than this, holds
// back the next by more than a frame: a short queue is always shown within
// one, however busy the machine.
constexpr RefreshPacing::Clock::duration kSlowRefresh = 1ms;
constexpr std::size_t kRowsThatMayWait = 5'000;
// After a slow one, the next waits this many times its length, within a frame and this.
constexpr int kQuietFactor = 8;
constexpr RefreshPacing::Clock::duration kMaxQuiet = 250ms;

}  // namespace

RefreshPacing::Clock::duration RefreshPacing::WaitBefore(Clock::time_point now) const {
    return std::max(quietUntil_ - now, Clock::duration::zero());
}

void RefreshPacing::Refreshed(Clock::time_point start, Clock::duration took, std::size_t rows) {
    const bool slow = took >= kSlowRefresh && rows > kRowsThatMayWait;
    quietUntil_ = slow ? start + took + std::clamp(took * kQuietFactor, kFrame, kMaxQuiet) : start + kFrame;
}
