#include "app/ui_notice.h"

void UiNotice::Give() noexcept {
    std::lock_guard lock(mutex_);
    if (closed_ || pending_) return;
    try {
        pending_ = post_();
    } catch (...) {
        // Not posted (out of memory): the next notice tries again.
    }
}

void UiNotice::Taken() {
    std::lock_guard lock(mutex_);
    pending_ = false;
}

void UiNotice::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
}
