#pragma once
// Views that record what the shared controls showed, in order. They bind on
// construction and unbind on destruction.

#include <mutex>
#include <vector>

#include "controls/shared_controls.h"

namespace testing_support {

template <typename Control, typename State, State (*Read)(const Control&)>
class Recorder {
public:
    explicit Recorder(Control& control) : control_(control) {
        control_.Bind([this] {
            auto state = Read(control_);
            std::lock_guard lock(mutex_);
            states_.push_back(std::move(state));
        });
    }
    ~Recorder() { control_.Unbind(); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    std::vector<State> States() const {
        std::lock_guard lock(mutex_);
        return states_;
    }

private:
    Control& control_;
    mutable std::mutex mutex_;
    std::vector<State> states_;
};

inline CProgressCtrl::State ReadProgress(const CProgressCtrl& c) { return c.GetState(); }
inline Text ReadText(const CStatic& c) { return c.GetWindowText(); }

using ProgressRecorder = Recorder<CProgressCtrl, CProgressCtrl::State, ReadProgress>;
using TextRecorder = Recorder<CStatic, Text, ReadText>;

// The queue's texts each time its journal tells its view of a change.
class ListRecorder {
public:
    explicit ListRecorder(CListBox& list) : list_(list) {
        list_.Journal().Bind([this] {
            auto texts = list_.Snapshot();
            std::lock_guard lock(mutex_);
            states_.push_back(std::move(texts));
        });
    }
    ~ListRecorder() { list_.Journal().Unbind(); }
    ListRecorder(const ListRecorder&) = delete;
    ListRecorder& operator=(const ListRecorder&) = delete;

    std::vector<std::vector<Text>> States() const {
        std::lock_guard lock(mutex_);
        return states_;
    }

private:
    CListBox& list_;
    mutable std::mutex mutex_;
    std::vector<std::vector<Text>> states_;
};
inline CRunProgress::State ReadRun(const CRunProgress& c) { return c.Get(); }
using RunRecorder = Recorder<CRunProgress, CRunProgress::State, ReadRun>;

// {upper, position} of each recorded state.
inline std::vector<std::pair<int, int>> Bars(const std::vector<CProgressCtrl::State>& states) {
    std::vector<std::pair<int, int>> bars;
    for (const auto& s : states) bars.emplace_back(s.upper, s.pos);
    return bars;
}

}  // namespace testing_support
