#include "controls/shared_control.h"

#include <utility>

void SharedControl::Bind(ChangedCallback onChanged) {
    std::lock_guard lock(viewMutex_);
    onChanged_ = std::move(onChanged);
}

void SharedControl::Unbind() { Bind(nullptr); }

void SharedControl::NotifyChanged() {
    std::lock_guard lock(viewMutex_);
    if (onChanged_) onChanged_();
}
