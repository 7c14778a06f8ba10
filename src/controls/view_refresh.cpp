#include "controls/view_refresh.h"

std::chrono::milliseconds ViewRefresh::Wait() const {
    return std::chrono::ceil<std::chrono::milliseconds>(pacing_.WaitBefore(now_()));
}

void ViewRefresh::Draw(const std::function<std::size_t()>& draw) {
    pending_.store(false);
    const Clock::time_point start = now_();
    const std::size_t rows = draw();
    pacing_.Refreshed(start, now_() - start, rows);
}
