#include "batch/worker.h"

#include <algorithm>
#include <filesystem>

#include "batch/file_system_clash.h"
#include "batch/retry_schedule.h"
#include "batch/scramble_file.h"
#include "batch/wait_reason.h"
#include "batch/worker_commits.h"
#include "batch/worker_guard.h"
#include "codec/names.h"
#include "controls/shared_controls.h"  // the progress the worker shows

std::atomic<int> g_bRunning{0};
std::atomic<int> g_nElapsedSeconds{0};
std::atomic<int> g_nFilesDone{0};
WorkerHandle g_hWorkerThread;

namespace {

// How soon a stop ends a pause.
constexpr std::chrono::milliseconds kStopPollSlice{10};

// Polled rather than waited on through the stop token: with GCC 12's
// libstdc++ for Windows, a stop callback that runs while its waiter removes it
// can leave the waiter blocked for good (seen under Wine).
class SteadyClock final : public RetryClock {
public:
    Clock::time_point Now() override { return Clock::now(); }
    bool WaitUntil(const std::stop_token& stop, Clock::time_point until) override {
        while (!stop.stop_requested()) {
            const auto left = until - Clock::now();
            if (left <= Clock::duration::zero()) return true;
            std::this_thread::sleep_for(std::min<Clock::duration>(left, kStopPollSlice));
        }
        return false;
    }
};

// What the taskbar shows of the run: published after every attempt.
void PublishRun(const FileQueue& queue, int done) {
    g_nFilesDone = done;
    const std::size_t left = queue.Count();
    g_runProgress.Set({true, done, static_cast<int>(left), left > 0 && queue.FailingCount() == left});
}

// One attempt at one entry. The pass stops when the worker is stopped or when
// the entry is removed from the list while its file is in hand.
struct Attempt {
    bool done = false;
    bool removed = false;
};

// Windows file systems take names in any letter case as one name.
#ifdef _WIN32
constexpr bool kNamesIgnoreCase = true;
#else
constexpr bool kNamesIgnoreCase = false;
#endif

bool SameName(const Text& a, const Text& b) {
    if (!kNamesIgnoreCase) return a == b;
    const auto fold = [](Text::value_type c) {
        return c >= 'A' && c <= 'Z' ? static_cast<Text::value_type>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](auto x, auto y) { return fold(x) == fold(y); });
}

std::filesystem::path DestinationOf(const std::filesystem::path& path) {
    return HasScrambledExtension(path) ? RestoredName(path) : ScrambledName(path);
}

// Another entry would write over this entry's file, or this one over
// another's (a.txt and a newer a.txt.z8x dropped together): whichever went
// first, the other would then replace what the user meant to keep. Neither
// goes until the user sorts it out. A few looks in the sorted list, however long.
bool ClashesWithQueue(const FileQueue& queue, const std::filesystem::path& path) {
    const bool scrambled = HasScrambledExtension(path);
    const Text twin = ScrambledName(path).native();
    // What writes onto `path`: its twin (in any letter case), or what it is the twin of.
    std::vector<Text> writers = queue.TextsLike(twin);
    // A file writes its twin, unless it is a twin: then it writes the original.
    const Text destination = scrambled ? RestoredName(path).native() : twin;
    const std::vector<Text> originals = scrambled ? queue.TextsLike(destination) : std::vector<Text>{};
    const std::vector<Text>& atDestination = scrambled ? originals : writers;
    if (std::any_of(atDestination.begin(), atDestination.end(),
                    [&](const Text& other) { return SameName(other, destination); })) {
        return true;
    }
    writers.insert(writers.end(), originals.begin(), originals.end());
    return std::any_of(writers.begin(), writers.end(),
                       [&](const Text& other) { return SameName(DestinationOf(other).native(), path.native()); });
}

Attempt TryEntry(const std::stop_token& stop, FileQueue& queue, const QueueEntry& entry, WorkerCommits& commits) {
    if (ClashesWithQueue(queue, entry.text) || ClashesOnFileSystem(queue, entry.text)) {
        queue.NoteFailure(entry.id, WaitReasonText(WaitReason::QueuedNameClash));
        return Attempt{};
    }
    std::stop_source fileStop;
    queue.HoldInHand(entry.id, fileStop);
    // After the hold: a stop asked for before it is seen here, one after it
    // reaches the hold (StopWorker stops the worker first, then the hold).
    if (stop.stop_requested()) fileStop.request_stop();
    const std::filesystem::path path(entry.text);
    PassResult why;
    const WindowBatch batch{commits.batch(), commits.NamedFor(entry.id, DestinationOf(path))};
    const int done = HasScrambledExtension(path) ? RestoreFile(path, fileStop.get_token(), &why, batch)
                                                 : ScrambleFile(path, fileStop.get_token(), &why, batch);
    const bool removed = queue.ReleaseInHand();
    if (done != 1 && !removed) {
        if (const auto reason = WaitReasonOf(why, path)) queue.NoteFailure(entry.id, WaitReasonText(*reason));
    }
    return Attempt{done == 1, removed};
}

enum class PassEnd { FileDone, NoneDone, Stopped };

// Tries the entries from the top until a file is written. An entry that
// failed is passed over until its own pause is out; the entries below go on.
// A written file leaves the list once its batch is on disk; until then the
// entries above are files waiting in the batch, so the pass goes on below
// rather than walk them again for every file (a batch holds thousands of
// small files), and is back at the top once the batch is named.
PassEnd RunOnePass(const std::stop_token& stop, FileQueue& queue, RetryClock& clock, RetrySchedule& schedule,
                   std::size_t count, int& filesDone, WorkerCommits& commits) {
    for (std::size_t i = 0; i < count; ++i) {
        if (stop.stop_requested()) return PassEnd::Stopped;
        const auto entry = queue.At(i);
        if (!entry) break;
        if (commits.Holds(entry->id) || !schedule.Due(entry->id, clock.Now())) continue;
        commits.CompleteIfDue();
        Attempt attempt;
        RunGuarded(queue, entry->id, [&] { attempt = TryEntry(stop, queue, *entry, commits); });
        if (attempt.done) {
            commits.Joined(entry->id);
            commits.CompleteIfDue();
            if (commits.empty()) return PassEnd::FileDone;
            continue;
        }
        PublishRun(queue, filesDone);
        if (attempt.removed) {
            // The user took it out: the next entry has moved into its place.
            schedule.Forget(entry->id);
            --i;
            --count;
            continue;
        }
        schedule.Failed(entry->id, clock.Now());
    }
    if (stop.stop_requested()) return PassEnd::Stopped;
    // Nothing else can go first: what is written is not kept waiting.
    if (!commits.empty()) {
        commits.Complete();
        return PassEnd::FileDone;
    }
    return PassEnd::NoneDone;
}

}  // namespace

unsigned WorkerThreadProc(std::stop_token stop, FileQueue& queue, const WorkerSettings& settings) {
    std::size_t count = queue.Count();
    if (count == 0) return 0;
    SteadyClock steady;
    RetryClock& clock = settings.clock ? *settings.clock : steady;
    RetrySchedule schedule(settings.retryPause);
    g_bRunning = 1;
    g_nElapsedSeconds = 0;
    int filesDone = 0;
    PublishRun(queue, filesDone);
    // Files never named by a stop are dropped with it; their entries stay.
    WorkerCommits commits(queue, [&](EntryId id, bool named) {
        if (named) {
            schedule.Forget(id);
            PublishRun(queue, ++filesDone);
        } else {
            schedule.Failed(id, clock.Now());
        }
    });
    while (count > 0) {
        const PassEnd end = RunOnePass(stop, queue, clock, schedule, count, filesDone, commits);
        queue.Touch();
        if (end == PassEnd::Stopped) break;
        if (end == PassEnd::NoneDone) {
            // Every entry left failed or waits: until the first is due again.
            const auto next = schedule.NextDue(clock.Now());
            if (next && !clock.WaitUntil(stop, *next)) break;
        }
        count = queue.Count();
    }
    g_runProgress.Set({});
    g_bRunning = 0;
    return 0;
}

bool WorkerHandle::Start(FileQueue& queue, const WorkerSettings& settings, WorkerEnded ended) {
    std::lock_guard lock(mutex_);
    if (active_) return false;
    if (thread_.joinable()) thread_.join();  // ended already: returns at once
    active_ = true;
    queue_ = &queue;
    thread_ = std::jthread([this, &queue, settings, ended = std::move(ended)](std::stop_token stop) {
        if (!RunThreadGuarded([&] { WorkerThreadProc(stop, queue, settings); })) {
            g_runProgress.Set({});
            g_bRunning = 0;
        }
        {
            std::lock_guard done(mutex_);
            active_ = false;
            finished_.notify_all();
        }
        if (ended) ended();
    });
    return true;
}

void WorkerHandle::RequestStop() {
    std::lock_guard lock(mutex_);
    thread_.request_stop();
    // A pass looks only at its own file's stop: reach it through the hold.
    if (queue_) queue_->StopInHand();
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

void StartWorker(FileQueue& queue, const WorkerSettings& settings, WorkerEnded ended) {
    g_hWorkerThread.Start(queue, settings, std::move(ended));
}

void StopWorker() { g_hWorkerThread.RequestStop(); }

bool JoinWorker(std::chrono::milliseconds bound) { return g_hWorkerThread.Join(bound); }
