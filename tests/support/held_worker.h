#pragma once
// A worker held on its file for as long as a test says.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "controls/shared_controls.h"

namespace testing_support {

// Holds the worker in its pass where it moves the bar past the first block,
// until released: the test, not the file's size or the machine's speed,
// decides how long the worker stays on its file.
class WorkerHeldOnItsFile {
public:
    WorkerHeldOnItsFile() {
        g_progressFile.Bind([this] {
            if (std::this_thread::get_id() == tester_ || g_progressFile.GetState().pos < 1) return;
            std::unique_lock lock(mutex_);
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        });
    }
    ~WorkerHeldOnItsFile() {
        Release();
        g_progressFile.Unbind();
    }
    WorkerHeldOnItsFile(const WorkerHeldOnItsFile&) = delete;
    WorkerHeldOnItsFile& operator=(const WorkerHeldOnItsFile&) = delete;

    bool WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [this] { return held_; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    const std::thread::id tester_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
};

}  // namespace testing_support
