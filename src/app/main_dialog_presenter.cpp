#include "app/main_dialog_presenter.h"

#include "app/elapsed_clock.h"
#include "app/full_path.h"
#include "app/notice_texts.h"
#include "batch/written_files.h"
#include "controls/shared_controls.h"
#include "platform/freed_memory.h"

namespace {

// An add of this many paths (or any folder) leaves enough freed memory behind
// to hand back: lists of the paths were built and dropped on the way.
constexpr std::size_t kManyPaths = 1000;

}  // namespace

MainDialogPresenter::MainDialogPresenter(MainDialogWindow& window, FileQueue& queue, LocationOpener openLocation,
                                         FolderExpansion::Walker walk)
    : window_(window),
      queue_(queue),
      openLocation_(std::move(openLocation)),
      notice_(std::make_shared<UiNotice>([&window] { return window.PostNotice(); })),
      expansion_(queue, std::move(walk), [notice = notice_] { notice->Give(); }) {}

MainDialogPresenter::~MainDialogPresenter() { notice_->Close(); }

void MainDialogPresenter::Start() {
    if (closing_) return;
    if (!runAsked_) {
        tally_ = {};
        ForgetWritten();
    }
    if (queue_.Count() > 0) {
        runAsked_ = true;
        StartRunning();
    } else if (expansion_.Busy()) {
        runAsked_ = true;
        waitingForWalk_ = true;  // the walk's notice starts the worker once files are queued
    }
}

// False when a worker already runs (one started some other way included).
bool MainDialogPresenter::StartRunning() {
    if (g_hWorkerThread.IsActive()) return false;
    // A worker whose end is not taken up yet: its files count before the next one resets them.
    CollectWorker();
    StartWorker(queue_, {}, [notice = notice_] { notice->Give(); });
    workerStarted_ = true;
    return true;
}

void MainDialogPresenter::Close() {
    closing_ = true;
    runAsked_ = false;
    expansion_.Stop();
    StopWorker();
    // Whatever ends later is not the window's to tell.
    notice_->Close();
    window_.CloseWindow();
}

bool MainDialogPresenter::LeaveFileInHand() {
    closing_ = true;
    runAsked_ = false;
    expansion_.Stop();
    StopWorker();
    return JoinWorker(kWorkerJoinBound);
}

void MainDialogPresenter::Tick() {
    CountElapsedSecond();
    // A walk still queues: its lists go when it ends.
    if (returnMemory_ && !expansion_.Busy()) {
        returnMemory_ = false;
        z8x::platform::ReturnFreedMemory();
    }
}

void MainDialogPresenter::OnNotice() {
    notice_->Taken();
    WatchRun();
}

void MainDialogPresenter::WatchRun() {
    if (!runAsked_ || g_hWorkerThread.IsActive()) return;
    CollectWorker();
    // The walk first: once it is seen done, every file it queued is counted.
    const bool walking = expansion_.Busy();
    const int queued = static_cast<int>(queue_.Count());
    // The worker emptied the queue before a walk gave it more: the run goes on.
    if ((waitingForWalk_ || walking) && queued > 0) {
        waitingForWalk_ = false;
        StartRunning();
        return;
    }
    if (queued == 0 && walking) {
        waitingForWalk_ = true;
        return;
    }
    // Ended: the queue emptied, or the worker was stopped with entries left.
    runAsked_ = false;
    waitingForWalk_ = false;
    returnMemory_ = true;
    ShowRunEnd(queued, walking);
    if (const auto notice = RunEndNotice(tally_, queued, walking, window_.IsActive())) window_.Notify(*notice);
}

void MainDialogPresenter::CollectWorker() {
    if (!workerStarted_) return;
    workerStarted_ = false;
    tally_.files += g_nFilesDone.load();
    tally_.seconds += g_nElapsedSeconds.load();
}

// The line would otherwise still say the last file is in progress.
void MainDialogPresenter::ShowRunEnd(int queued, bool walking) {
    if (queued != 0 || walking) return;
    const Text finished = RunFinishedText(tally_.files, tally_.seconds);
    g_staticElapsed.SetWindowText(ElapsedText(tally_.seconds));
    g_staticStatus.SetWindowText(finished);
    window_.Announce(finished);
}

int MainDialogPresenter::Queue(std::vector<Text> paths) {
    int queued = 0;
    std::vector<Text> files;
    std::vector<std::filesystem::path> folders;
    if (paths.size() >= kManyPaths) returnMemory_ = true;
    for (Text& path : paths) {
        Text entry = WithoutTrailingSeparators(std::move(path));
        if (entry.empty()) continue;
        ++queued;
        if (IsFolderToWalk(entry)) {
            folders.emplace_back(std::move(entry));
        } else {
            files.push_back(std::move(entry));
        }
    }
    paths = {};
    if (!folders.empty()) returnMemory_ = true;
    queue_.AddMany(std::move(files));
    expansion_.Add(std::move(folders));
    return queued;
}

void MainDialogPresenter::HandOver(const std::vector<Text>& paths, bool start) {
    Queue(paths);
    if (start) Start();
    window_.BringToFront();
}

int MainDialogPresenter::Paste() { return Queue(PathsFromClipboard(window_.ClipboardFiles(), window_.HostName())); }

ListMenu MainDialogPresenter::MenuFor(const std::optional<QueueEntry>& row) const {
    return ListMenuFor(row, static_cast<int>(queue_.Count()));
}

void MainDialogPresenter::Run(ListCommand command, const ListTarget& target) {
    switch (command) {
        case ListCommand::AddFiles: Queue(window_.ChoosePaths(MainDialogWindow::Choose::Files)); break;
        case ListCommand::AddFolder: Queue(window_.ChoosePaths(MainDialogWindow::Choose::Folders)); break;
        case ListCommand::Remove: Remove(target); break;
        case ListCommand::Clear:
            queue_.Clear();
            returnMemory_ = true;
            break;
        case ListCommand::OpenLocation:
            if (target.id != 0 && openLocation_) openLocation_(target.path);
            break;
    }
}

void MainDialogPresenter::Remove(const ListTarget& target) {
    if (target.id != 0) queue_.Remove(target.id);
}
