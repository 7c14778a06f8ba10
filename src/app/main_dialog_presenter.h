#pragma once
// What the main window does, once for both toolkits. Each dialog keeps its
// handlers (OnBnClickedStart, OnBnClickedCancel, OnTimer, OnDropFiles, ...)
// and forwards them here; the toolkit's part is behind MainDialogWindow.
//
// Threads: every member runs on the UI thread. The worker is reached only
// through batch/worker.h and the shared controls; the queue is the one given.
// The worker and the folder walk tell of their changes through
// MainDialogWindow::PostNotice, from their own threads, and the presenter
// takes them up in OnNotice, on the UI thread.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/folder_expansion.h"
#include "app/list_menu.h"
#include "app/pasted_files.h"
#include "app/run_end.h"
#include "app/ui_notice.h"
#include "batch/worker.h"
#include "controls/file_queue.h"
#include "text/text.h"

// The toolkit's side of the window.
class MainDialogWindow {
public:
    virtual ~MainDialogWindow() = default;
    // Closes the window, and with it the window's event loop; whatever is
    // open over it (a menu, a chooser) goes first.
    virtual void CloseWindow() = 0;
    // Called on any thread (the worker's, a walk's): posts to the UI thread,
    // where the toolkit then calls MainDialogPresenter::OnNotice. False when
    // it could not post.
    virtual bool PostNotice() = 0;
    // Shows the window in front of the others, restored if minimised.
    virtual void BringToFront() = 0;
    // Whether the window is the one the user works in.
    virtual bool IsActive() const = 0;
    // A desktop notification with `text`; nothing where the desktop has none.
    virtual void Notify(const Text& text) = 0;
    // Tells a screen reader `text` at once (the run's end, which the status
    // line shows too); nothing where the system has no way.
    virtual void Announce(const Text& text) { (void)text; }
    // The system's chooser, with several files (or folders) to choose; their
    // full paths, none when it was cancelled.
    enum class Choose { Files, Folders };
    virtual std::vector<Text> ChoosePaths(Choose what) {
        (void)what;
        return {};
    }
    // What the clipboard holds of the types ClipboardFileTypes() names.
    virtual std::vector<ClipboardFormat> ClipboardFiles() const { return {}; }
    // This machine's name, as file:// URIs may carry it.
    virtual std::string HostName() const { return {}; }
};

class MainDialogPresenter {
public:
    using LocationOpener = std::function<void(const Text& path)>;

    // `queue`: what drops fill and the worker empties; it must outlive the
    // presenter. `walk`: how folders are walked (tests give their own).
    MainDialogPresenter(MainDialogWindow& window, FileQueue& queue, LocationOpener openLocation,
                        FolderExpansion::Walker walk = WalkUnder);
    // No notice reaches the window past this.
    ~MainDialogPresenter();
    MainDialogPresenter(const MainDialogPresenter&) = delete;
    MainDialogPresenter& operator=(const MainDialogPresenter&) = delete;

    // What "파일 위치 열기" calls.
    void SetLocationOpener(LocationOpener opener) { openLocation_ = std::move(opener); }

    // Start: runs the worker over the queue; a second Start while it runs
    // does nothing. While folders are walked the run goes on over their files
    // as they are queued.
    void Start();
    // Close, and every other way to end the window (Esc, Enter that no
    // control takes, the window system's close, termination signals, the
    // session's end): asks the worker and the
    // walk of folders to stop and returns at once, then ends the dialog. The
    // file in hand keeps its entry and leaves nothing behind.
    void Close();
    // The session may end right after its query is answered: stop and wait
    // (bounded) now. True when the worker has ended.
    bool LeaveFileInHand();
    // The one-second timer: counts the run's seconds while one goes, and
    // hands freed memory back to the system once after a large add, a walk,
    // a clearing or a run (platform/freed_memory.h), once the add's own
    // transient lists (a drop's data) are gone too.
    void Tick();
    // What the worker's end and a walk's queued files or end come to, on the
    // UI thread, as soon as they happen: files a walk queued after the worker
    // emptied the queue start it again; at the end of a run that emptied the
    // queue, the status line says so ("변환을 마쳤습니다: N개 파일, M초"), the
    // elapsed label shows the run's seconds (0 for a run shorter than one), a
    // screen reader is told, and a notification says so too when the window
    // is not the active one.
    void OnNotice();

    // Queues paths as a drop does: every path as it comes, duplicates and
    // paths already queued included, during a run too; trailing separators
    // go. A folder is replaced by the files under it, found off the UI thread
    // (folder_expansion.h). Returns how many paths were taken.
    int Queue(std::vector<Text> paths);
    // True while folders are walked.
    bool Walking() const { return expansion_.Busy(); }
    // A later start's files: queued, then the window comes to the front;
    // with `start` (its --start) the run begins too.
    void HandOver(const std::vector<Text>& paths, bool start = false);
    // Ctrl+V: the files a file manager copied, queued as a drop.
    int Paste();

    // The context menu over `row` (none: over no entry).
    ListMenu MenuFor(const std::optional<QueueEntry>& row) const;
    void Run(ListCommand command, const ListTarget& target);
    // Delete on the selected entry: removed by identity; a pass over it stops.
    void Remove(const ListTarget& target);

private:
    void WatchRun();
    bool StartRunning();
    // Adds an ended worker's files and seconds to the run's tally, once.
    void CollectWorker();
    void ShowRunEnd(int queued, bool walking);

    MainDialogWindow& window_;
    FileQueue& queue_;
    LocationOpener openLocation_;
    // A run the user started, until it ends: it may take several workers
    // when folders are still walked as the queue empties.
    bool runAsked_ = false;
    bool workerStarted_ = false;
    bool waitingForWalk_ = false;  // the queue emptied while folders were walked
    bool closing_ = false;
    bool returnMemory_ = false;  // freed memory to hand back at the next tick
    RunTally tally_;
    // Shared with the worker and the walk, which may outlive the presenter.
    std::shared_ptr<UiNotice> notice_;
    // Last: its walk ends before anything else here goes.
    FolderExpansion expansion_;
};
