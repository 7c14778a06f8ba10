#pragma once
// The worker that empties the queue, and the run state it shares with the
// window's one-second timer.
//
// Threads: StartWorker, StopWorker and JoinWorker are called on the UI thread
// (or a test's thread). WorkerThreadProc runs on the worker thread over the
// queue it is given, and reaches the window only through that queue and the
// shared controls, which never wait for the UI.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

#include "controls/file_queue.h"

// 1 while a run works through a non-empty list. Written by the worker, read by the timer.
extern std::atomic<int> g_bRunning;
// Whole seconds since the run began: reset by the worker, counted up by the timer.
extern std::atomic<int> g_nElapsedSeconds;
// Files done by the run going on, or by the last one: reset by the worker when
// a run begins, read by the window when it has ended.
extern std::atomic<int> g_nFilesDone;

// How long an entry whose file could not be done waits before it is tried
// again. The entries below it are tried meanwhile.
inline constexpr std::chrono::milliseconds kRetryPause{1000};

// The worker's time: the steady clock, or a test's, so that the retry waits
// can be counted rather than sat through.
class RetryClock {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~RetryClock() = default;
    virtual Clock::time_point Now() = 0;
    // True once `until` has come; false as soon as a stop is asked for.
    virtual bool WaitUntil(const std::stop_token& stop, Clock::time_point until) = 0;
};

struct WorkerSettings {
    std::chrono::milliseconds retryPause = kRetryPause;
    RetryClock* clock = nullptr;  // the steady clock when null; must outlive the run
};

// Called on the worker's thread once it has ended (IsActive is false by
// then), however it ended; must not block.
using WorkerEnded = std::function<void()>;

// The slot of the one worker thread.
class WorkerHandle {
public:
    // False when a worker is still running: there is only ever one. `queue`
    // must outlive the worker.
    bool Start(FileQueue& queue, const WorkerSettings& settings, WorkerEnded ended = {});
    void RequestStop();
    // Waits at most `bound` for the worker to end; true when none is running.
    bool Join(std::chrono::milliseconds bound);
    bool IsActive() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    bool active_ = false;
    // The queue of the last worker started: a stop reaches its file in hand.
    FileQueue* queue_ = nullptr;
    std::jthread thread_;
};

extern WorkerHandle g_hWorkerThread;

// Runs `queue` until it is empty or a stop is asked for. Always returns 0.
unsigned WorkerThreadProc(std::stop_token stop, FileQueue& queue, const WorkerSettings& settings);

// A second Start while a worker runs does nothing. `queue` must outlive the worker.
void StartWorker(FileQueue& queue, const WorkerSettings& settings = {}, WorkerEnded ended = {});
// Asks the worker to stop and returns at once. It stops at the next block
// boundary or at once in a retry pause; the file in hand then keeps its entry
// and leaves nothing behind.
void StopWorker();
// For the program's end, after the window has closed.
bool JoinWorker(std::chrono::milliseconds bound);

// How long the program's end waits for a stopped worker to leave the file in
// hand (it stops at the next block boundary, well within this). Past it the
// process ends at once rather than tear down statics under a live thread.
inline constexpr std::chrono::milliseconds kWorkerJoinBound{5000};
