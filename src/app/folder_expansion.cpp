#include "app/folder_expansion.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <stop_token>
#include <unordered_set>

#include "app/notice_texts.h"
#include "batch/wait_reason.h"
#include "batch/written_files.h"
#include "controls/shared_controls.h"  // the status line
#include "platform/file_identity.h"
#include "text/text.h"

namespace {

// Entries added at once, and how often the status line's count changes.
constexpr std::size_t kBatch = 1000;
constexpr std::chrono::milliseconds kCountPeriod{100};

using IdSet = std::unordered_set<z8x::platform::FileId, z8x::platform::FileIdHash>;

// The files already queued, by identity: a folder dropped twice, or with
// some of its own files, gives each file one entry.
IdSet QueuedIdentities(const FileQueue& queue) {
    IdSet ids;
    for (const Text& text : queue.Texts()) {
        z8x::platform::FileId id;
        if (!z8x::platform::IdentifyPath(text, id)) ids.insert(id);
    }
    return ids;
}

// Leaves out of `files` those queued already and those this run wrote.
std::vector<Text> NotYetQueued(const FileQueue& queue, std::vector<Text> files) {
    IdSet seen = QueuedIdentities(queue);
    std::erase_if(files, [&seen](const Text& file) {
        z8x::platform::FileId id;
        // What cannot be identified is queued, so that its entry says why.
        if (z8x::platform::IdentifyPath(file, id)) return false;
        return WasWritten(id) || !seen.insert(id).second;
    });
    return files;
}

// A folder whose walk failed is queued itself, its entry saying why.
void QueueUnwalked(FileQueue& queue, const Text& folder) noexcept {
    try {
        queue.Add(folder);
        std::optional<EntryId> added;
        for (const QueueEntry& entry : queue.Entries()) {
            if (entry.text == folder && (!added || entry.id > *added)) added = entry.id;
        }
        if (added) queue.NoteFailure(*added, WaitReasonText(WaitReason::Unexpected));
    } catch (...) {
        // Not even that: the folder is left out, as a stopped walk leaves it.
    }
}

}  // namespace

// Everything one walk thread uses; the thread holds it, so a walk left stuck
// outlives the expansion that started it without harm.
struct FolderExpansion::State {
    State(FileQueue& q, Walker w, std::function<void()> c) : queue(q), walk(std::move(w)), changed(std::move(c)) {}

    void Run();
    void Expand(const std::filesystem::path& folder);
    void ShowFound(bool now);
    void RestoreStatus();
    bool Stopped() const { return stop.stop_requested(); }
    void Changed() const {
        if (changed && !Stopped()) changed();
    }

    FileQueue& queue;
    const Walker walk;
    const std::function<void()> changed;
    std::stop_source stop;
    std::mutex mutex;
    std::condition_variable left;
    std::deque<std::filesystem::path> folders;  // under mutex
    bool running = true;                        // under mutex: false once nothing more will be queued
    bool gone = false;                          // under mutex: the thread has left Run
    // The walk's thread alone.
    int found = 0;
    Text statusBefore;
    Text statusShown;
    std::chrono::steady_clock::time_point shownAt;
};

FolderExpansion::FolderExpansion(FileQueue& queue, Walker walk, std::function<void()> changed)
    : queue_(queue), walk_(std::move(walk)), changed_(std::move(changed)) {}

FolderExpansion::~FolderExpansion() {
    Stop();
    Retire(kWalkStopBound);
}

void FolderExpansion::Add(std::vector<std::filesystem::path> folders) {
    if (folders.empty()) return;
    if (state_) {
        std::lock_guard lock(state_->mutex);
        // A walk that goes on takes them up; one that has said it is done, or was stopped, would not.
        if (state_->running && !state_->Stopped()) {
            state_->folders.insert(state_->folders.end(), std::make_move_iterator(folders.begin()),
                                   std::make_move_iterator(folders.end()));
            return;
        }
    }
    Retire(std::chrono::milliseconds::zero());
    auto state = std::make_shared<State>(queue_, walk_, changed_);
    state->folders.assign(std::make_move_iterator(folders.begin()), std::make_move_iterator(folders.end()));
    state_ = state;
    thread_ = std::thread([state] {
        state->Run();
        state->Changed();  // done: Busy says so by now
        std::lock_guard lock(state->mutex);
        state->gone = true;
        state->left.notify_all();
    });
}

void FolderExpansion::Stop() {
    if (!state_) return;
    state_->stop.request_stop();
    std::lock_guard lock(state_->mutex);
    state_->folders.clear();
}

bool FolderExpansion::Busy() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->running && !state_->Stopped();
}

void FolderExpansion::Retire(std::chrono::milliseconds bound) {
    if (!thread_.joinable()) return;
    bool gone = false;
    {
        std::unique_lock lock(state_->mutex);
        // One that has said it is done leaves at once.
        gone = state_->left.wait_for(lock, state_->running ? bound : kWalkStopBound, [this] { return state_->gone; });
    }
    if (gone) {
        thread_.join();
    } else {
        // Stuck in a listing that does not return: stopped, it queues nothing
        // and shows nothing when it does, and it owns all it touches.
        thread_.detach();
    }
}

void FolderExpansion::State::Run() {
    try {
        found = 0;
        statusBefore = g_staticStatus.GetWindowText();
        ShowFound(true);
    } catch (...) {
        // The count is only shown: the walk goes on without it.
    }
    for (;;) {
        std::filesystem::path folder;
        {
            std::lock_guard lock(mutex);
            if (Stopped()) {
                running = false;
                return;
            }
            if (folders.empty()) {
                // Said under the lock Add looks at: a folder added now starts a new walk.
                RestoreStatus();
                running = false;
                return;
            }
            folder = std::move(folders.front());
            folders.pop_front();
        }
        try {
            Expand(folder);
        } catch (...) {
            if (!Stopped()) QueueUnwalked(queue, folder.native());
        }
        Changed();
    }
}

void FolderExpansion::State::Expand(const std::filesystem::path& folder) {
    std::vector<Text> files;
    const bool walked = walk(folder, [&](Found&& one) {
        if (Stopped()) return false;
        if (one.kind == Found::Kind::Link) return true;
        files.push_back(one.path.native());
        ++found;
        ShowFound(false);
        return true;
    });
    if (!walked || Stopped()) return;
    ShowFound(true);
    files = NotYetQueued(queue, std::move(files));
    for (std::size_t at = 0; at < files.size() && !Stopped(); at += kBatch) {
        const auto from = files.begin() + static_cast<std::ptrdiff_t>(at);
        const auto to = from + static_cast<std::ptrdiff_t>(std::min(kBatch, files.size() - at));
        queue.AddMany({std::make_move_iterator(from), std::make_move_iterator(to)});
    }
}

void FolderExpansion::State::ShowFound(bool now) {
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - shownAt < kCountPeriod) return;
    shownAt = time;
    statusShown = FindingFilesText(found);
    g_staticStatus.SetWindowText(statusShown);
}

// The line says again what it said, unless the worker has changed it since.
void FolderExpansion::State::RestoreStatus() {
    try {
        if (g_staticStatus.GetWindowText() == statusShown) g_staticStatus.SetWindowText(statusBefore);
    } catch (...) {
    }
}
