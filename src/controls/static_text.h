#pragma once
// A label whose text either thread may set.

#include "controls/shared_control.h"
#include "text/text.h"

class CStatic : public SharedControl {
public:
    explicit CStatic(Text initial = {}) : text_(std::move(initial)) {}

    void SetWindowText(const Text& text);
    Text GetWindowText() const;

private:
    Text text_;
};
