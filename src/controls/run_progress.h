#pragma once
// The run's progress over the queue, for the desktop's taskbar or dock: files
// done this run against files still queued. Set by the worker, shown by views.

#include "controls/shared_control.h"

class CRunProgress : public SharedControl {
public:
    struct State {
        bool active = false;   // a run is working through the list
        int done = 0;          // files done since the run began
        int left = 0;          // entries still queued
        bool stalled = false;  // every entry left has failed at least once
        friend bool operator==(const State&, const State&) = default;
    };

    void Set(const State& state);
    State Get() const;

private:
    State state_;
};

// done ÷ (done + left), 0 when both are 0.
double RunFraction(const CRunProgress::State& state);
