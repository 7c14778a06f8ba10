#pragma once
// What the shared controls (the list through its views' journal) have in
// common: state guarded by a lock, and a view that is told of each change. The
// view's callback runs on the thread that made the change (often the worker);
// it must not block and must not call back into the control: a window forwards
// it to its own UI thread (a posted message, a queued connection) and reads the
// state there.

#include <functional>
#include <mutex>

class SharedControl {
public:
    using ChangedCallback = std::function<void()>;

    SharedControl() = default;
    SharedControl(const SharedControl&) = delete;
    SharedControl& operator=(const SharedControl&) = delete;

    // Once Unbind returns, the old callback is not running and will not run again,
    // so the view it points at may be destroyed.
    void Bind(ChangedCallback onChanged);
    void Unbind();

protected:
    ~SharedControl() = default;
    // Call after releasing the state lock.
    void NotifyChanged();

    mutable std::mutex stateMutex_;

private:
    std::mutex viewMutex_;
    ChangedCallback onChanged_;
};
