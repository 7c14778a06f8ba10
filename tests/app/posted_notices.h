#pragma once
// The toolkit's post to the UI thread, for windows without a toolkit: a
// notice posted on any thread waits until the test's thread, which stands in
// for the UI thread, delivers it.

#include <atomic>

#include "app/main_dialog_presenter.h"

class PostedNotices {
public:
    bool Post() {
        posted_ = true;
        return true;
    }
    // Delivers the notice posted since the last delivery; false when there was none.
    bool DeliverTo(MainDialogPresenter& presenter) {
        if (!posted_.exchange(false)) return false;
        presenter.OnNotice();
        return true;
    }

private:
    std::atomic<bool> posted_{false};
};
