#pragma once
// The progress bar over the blocks of the file in hand. The range is 16-bit, as
// a native progress bar's is; callers scale larger counts into it.

#include <cstdint>

#include "controls/shared_control.h"

class CProgressCtrl : public SharedControl {
public:
    struct State {
        std::uint16_t lower = 0;
        std::uint16_t upper = 100;
        int pos = 0;
    };

    void SetRange(std::uint16_t lower, std::uint16_t upper);
    // Clamped into the range, as a native bar does. Returns the former position.
    int SetPos(int position);
    State GetState() const;

private:
    State state_;
};
