#pragma once
// Folders given to the window become the files under them, by the command
// line's walk rules (walk/folder_walk.h): links met inside and pending files
// are left out, FIFOs, sockets, devices and unreadable folders are queued so
// that their entries say why. A folder's files join the queue only once it is
// walked in full, so a run never takes up what it writes there; a file
// already queued (the same file, by identity) or written by this program is
// not queued again.
//
// Threads: Add, Stop and Busy run on the UI thread. The walk runs on a thread
// of its own and reaches the window only through the queue it is given, the
// status line (a shared control), which counts the files found, and the
// `changed` callback, on the walk's thread, each time it has queued files
// and once it is done. A stopped walk touches none of them again. A walk stuck
// in a folder listing that never returns
// (a dead network mount) is left to itself: it owns its state, so neither a
// new walk nor the window's end waits for it.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "controls/file_queue.h"
#include "walk/folder_walk.h"

// How long the window's end waits for a stopped walk before leaving it.
inline constexpr std::chrono::milliseconds kWalkStopBound{500};

class FolderExpansion {
public:
    using Walker = std::function<bool(const std::filesystem::path&, const FoundSink&)>;

    // Files found are added to `queue`, which must outlive every walk (one
    // left stuck keeps it to the process's end, but touches it no more).
    // `changed` must not block; it may outlive the expansion on a walk left stuck.
    explicit FolderExpansion(FileQueue& queue, Walker walk = WalkUnder, std::function<void()> changed = {});
    // Stops the walk and waits for its thread, at most kWalkStopBound.
    ~FolderExpansion();
    FolderExpansion(const FolderExpansion&) = delete;
    FolderExpansion& operator=(const FolderExpansion&) = delete;

    // Walks `folders` after any still waiting.
    void Add(std::vector<std::filesystem::path> folders);
    // Asks the walk to stop and returns at once: nothing more is queued.
    void Stop();
    // True while folders are walked or their files queued.
    bool Busy() const;

    struct State;  // one walk thread's, shared with it

private:
    // Ends the slot's thread: joined once it has left, left to itself when stuck.
    void Retire(std::chrono::milliseconds bound);

    FileQueue& queue_;
    Walker walk_;
    std::function<void()> changed_;
    std::shared_ptr<State> state_;
    std::thread thread_;
};
