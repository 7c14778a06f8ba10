#include "ui/qt/termination_watcher.h"

#include "platform/termination_signals.h"

TerminationWatcher::TerminationWatcher(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (z8x::platform::WatchTerminationSignals(fd_)) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationWatcher::Read);
}

TerminationWatcher::~TerminationWatcher() = default;

void TerminationWatcher::Read() {
    while (z8x::platform::TakeTerminationSignal(fd_) != 0) {
        if (onSignal_) onSignal_();
    }
}
