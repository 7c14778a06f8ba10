#include "controls/progress_ctrl.h"

#include <algorithm>

void CProgressCtrl::SetRange(std::uint16_t lower, std::uint16_t upper) {
    {
        std::lock_guard lock(stateMutex_);
        state_.lower = lower;
        state_.upper = upper;
        state_.pos = std::clamp<int>(state_.pos, lower, std::max(lower, upper));
    }
    NotifyChanged();
}

int CProgressCtrl::SetPos(int position) {
    int former = 0;
    {
        std::lock_guard lock(stateMutex_);
        former = state_.pos;
        state_.pos = std::clamp<int>(position, state_.lower, std::max(state_.lower, state_.upper));
    }
    NotifyChanged();
    return former;
}

CProgressCtrl::State CProgressCtrl::GetState() const {
    std::lock_guard lock(stateMutex_);
    return state_;
}
