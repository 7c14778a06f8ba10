#pragma once
// Folders given to the window become the files under them, by the command
// line's walk rules (walk/folder_walk.h): links met inside and pending files
// are left out, FIFOs, sockets, devices and unreadable folders are queued so
// that their entries say why. A folder's files join the queue only once it is
// walked in full, so a run never takes up what it writes there.
//
// Threads: Add, Stop and Busy run on the UI thread. The walk runs on the
// expansion's own thread and reaches the window only through the shared
// controls: the queue, and the status line, which counts the files found.

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "text/text.h"
#include "walk/folder_walk.h"

class FolderExpansion {
public:
    using Walker = std::function<bool(const std::filesystem::path&, const FoundSink&)>;

    explicit FolderExpansion(Walker walk = WalkUnder);
    // Stops the walk and waits for its thread.
    ~FolderExpansion();
    FolderExpansion(const FolderExpansion&) = delete;
    FolderExpansion& operator=(const FolderExpansion&) = delete;

    // Walks `folders` after any still waiting.
    void Add(std::vector<std::filesystem::path> folders);
    // Asks the walk to stop and returns at once: nothing more is queued.
    void Stop();
    // True while folders are walked or their files queued.
    bool Busy() const;

private:
    void Run(const std::stop_token& stop);
    void Expand(const std::stop_token& stop, const std::filesystem::path& folder);
    void ShowFound(bool now);

    Walker walk_;
    mutable std::mutex mutex_;
    std::deque<std::filesystem::path> folders_;  // under mutex_
    bool running_ = false;                       // under mutex_
    // The walk's thread alone.
    int found_ = 0;
    Text statusBefore_;
    Text statusShown_;
    std::chrono::steady_clock::time_point shownAt_;
    // Last: it goes first, so the walk ends before the state it uses.
    std::jthread thread_;
};
