#include "app/folder_expansion.h"

#include <algorithm>

#include "app/notice_texts.h"
#include "app/queue_batch.h"
#include "controls/shared_controls.h"

namespace {

// Entries added at once, and how often the status line's count changes.
constexpr std::size_t kBatch = 1000;
constexpr std::chrono::milliseconds kCountPeriod{100};

}  // namespace

FolderExpansion::FolderExpansion(Walker walk) : walk_(std::move(walk)) {}

FolderExpansion::~FolderExpansion() { Stop(); }

void FolderExpansion::Add(std::vector<std::filesystem::path> folders) {
    if (folders.empty()) return;
    {
        std::lock_guard lock(mutex_);
        folders_.insert(folders_.end(), std::make_move_iterator(folders.begin()),
                        std::make_move_iterator(folders.end()));
        // A walk that goes on takes them up; a stopped one would not.
        if (running_ && !thread_.get_stop_token().stop_requested()) return;
    }
    if (thread_.joinable()) thread_.join();  // ended or ending
    {
        std::lock_guard lock(mutex_);
        running_ = true;
    }
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void FolderExpansion::Stop() {
    thread_.request_stop();
    std::lock_guard lock(mutex_);
    folders_.clear();
}

bool FolderExpansion::Busy() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void FolderExpansion::Run(const std::stop_token& stop) {
    found_ = 0;
    statusBefore_ = g_staticStatus.GetWindowText();
    ShowFound(true);
    for (;;) {
        std::filesystem::path folder;
        {
            std::lock_guard lock(mutex_);
            if (stop.stop_requested() || folders_.empty()) break;
            folder = std::move(folders_.front());
            folders_.pop_front();
        }
        Expand(stop, folder);
    }
    // The line says again what it said, unless the worker has changed it since.
    if (g_staticStatus.GetWindowText() == statusShown_) g_staticStatus.SetWindowText(statusBefore_);
    std::lock_guard lock(mutex_);
    running_ = false;
}

void FolderExpansion::Expand(const std::stop_token& stop, const std::filesystem::path& folder) {
    std::vector<Text> files;
    const bool walked = walk_(folder, [&](Found&& found) {
        if (stop.stop_requested()) return false;
        if (found.kind == Found::Kind::Link) return true;
        files.push_back(found.path.native());
        ++found_;
        ShowFound(false);
        return true;
    });
    if (!walked) return;
    ShowFound(true);
    for (std::size_t at = 0; at < files.size() && !stop.stop_requested(); at += kBatch) {
        const auto from = files.begin() + static_cast<std::ptrdiff_t>(at);
        AddToQueue({from, from + static_cast<std::ptrdiff_t>(std::min(kBatch, files.size() - at))});
    }
}

void FolderExpansion::ShowFound(bool now) {
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - shownAt_ < kCountPeriod) return;
    shownAt_ = time;
    statusShown_ = FindingFilesText(found_);
    g_staticStatus.SetWindowText(statusShown_);
}
