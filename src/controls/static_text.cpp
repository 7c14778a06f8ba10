#include "controls/static_text.h"

void CStatic::SetWindowText(const Text& text) {
    {
        std::lock_guard lock(stateMutex_);
        text_ = text;
    }
    NotifyChanged();
}

Text CStatic::GetWindowText() const {
    std::lock_guard lock(stateMutex_);
    return text_;
}
