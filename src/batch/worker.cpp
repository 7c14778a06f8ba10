#include "batch/worker.h"

#include <algorithm>
#include <filesystem>

#include "codec/names.h"
#include "codec/scramble_file.h"
#include "controls/shared_controls.h"

std::atomic<int> g_bRunning{0};
std::atomic<int> g_nElapsedSeconds{0};
WorkerHandle g_hWorkerThread;

namespace {

// How soon a stop ends a pause.
constexpr std::chrono::milliseconds kStopPollSlice{10};

// True when the whole pause went by; false as soon as a stop is asked for.
// Polled rather than waited on through the stop token: with GCC 12's
// libstdc++ for Windows, a stop callback that runs while its waiter removes it
// can leave the waiter blocked for good (seen under Wine).
bool PauseUnlessStopped(const std::stop_token& stop, std::chrono::milliseconds pause) {
    const auto until = std::chrono::steady_clock::now() + pause;
    while (!stop.stop_requested()) {
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return true;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kStopPollSlice));
    }
    return false;
}

// Tries the entries from the top until one file is done; false when stopped.
bool RunOnePass(const std::stop_token& stop, const WorkerSettings& settings, int count) {
    for (int i = 0; i < count; ++i) {
        if (stop.stop_requested()) return false;
        const auto entry = g_listFiles.GetEntry(i);
        if (!entry) break;
        const std::filesystem::path path(entry->text);
        const int done = HasScrambledExtension(path) ? RestoreFile(path, stop) : ScrambleFile(path, stop);
        if (done == 1) {
            // By identity: drops during the pass may have moved it.
            g_listFiles.DeleteEntry(entry->id);
            return true;
        }
        if (!PauseUnlessStopped(stop, settings.retryPause)) return false;
    }
    return !stop.stop_requested();
}

}  // namespace

unsigned WorkerThreadProc(std::stop_token stop, const WorkerSettings& settings) {
    int count = g_listFiles.GetCount();
    if (count == 0) return 0;
    g_bRunning = 1;
    g_nElapsedSeconds = 0;
    while (count > 0) {
        const bool goOn = RunOnePass(stop, settings, count);
        g_listFiles.Invalidate(true);
        if (!goOn) break;
        count = g_listFiles.GetCount();
    }
    g_bRunning = 0;
    return 0;
}

bool WorkerHandle::Start(const WorkerSettings& settings) {
    std::lock_guard lock(mutex_);
    if (active_) return false;
    if (thread_.joinable()) thread_.join();  // ended already: returns at once
    active_ = true;
    thread_ = std::jthread([this, settings](std::stop_token stop) {
        WorkerThreadProc(stop, settings);
        std::lock_guard done(mutex_);
        active_ = false;
        finished_.notify_all();
    });
    return true;
}

void WorkerHandle::RequestStop() {
    std::lock_guard lock(mutex_);
    thread_.request_stop();
}

bool WorkerHandle::Join(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    if (!finished_.wait_for(lock, bound, [this] { return !active_; })) return false;
    if (thread_.joinable()) thread_.join();
    return true;
}

bool WorkerHandle::IsActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

void StartWorker(const WorkerSettings& settings) { g_hWorkerThread.Start(settings); }

void StopWorker() { g_hWorkerThread.RequestStop(); }

bool JoinWorker(std::chrono::milliseconds bound) { return g_hWorkerThread.Join(bound); }
