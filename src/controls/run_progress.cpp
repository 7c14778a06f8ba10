#include "controls/run_progress.h"

void CRunProgress::Set(const State& state) {
    {
        std::lock_guard lock(stateMutex_);
        if (state_ == state) return;
        state_ = state;
    }
    NotifyChanged();
}

CRunProgress::State CRunProgress::Get() const {
    std::lock_guard lock(stateMutex_);
    return state_;
}

double RunFraction(const CRunProgress::State& state) {
    const int total = state.done + state.left;
    return total > 0 ? static_cast<double>(state.done) / total : 0.0;
}
