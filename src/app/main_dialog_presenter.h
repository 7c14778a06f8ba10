#pragma once
// What the main window does, once for both toolkits. Each dialog keeps its
// handlers (OnBnClickedStart, OnBnClickedCancel, OnTimer, OnDropFiles, ...)
// and forwards them here; the toolkit's part is behind MainDialogWindow.
//
// Threads: every member runs on the UI thread. The worker is reached only
// through batch/worker.h and the shared controls.

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "app/list_menu.h"
#include "batch/worker.h"
#include "controls/list_box.h"
#include "text/text.h"

// The toolkit's side of the window.
class MainDialogWindow {
public:
    virtual ~MainDialogWindow() = default;
    // Ends the modal dialog as Close does (IDCANCEL).
    virtual void EndModal() = 0;
    // Shows the window in front of the others, restored if minimised.
    virtual void BringToFront() = 0;
};

class MainDialogPresenter {
public:
    using LocationOpener = std::function<void(const Text& path)>;

    MainDialogPresenter(MainDialogWindow& window, LocationOpener openLocation);

    // What "파일 위치 열기" calls.
    void SetLocationOpener(LocationOpener opener) { openLocation_ = std::move(opener); }

    // Start: runs the worker over the queue; a second Start while it runs
    // does nothing.
    void Start();
    // Close, and every other way to end the window (Esc, the window system's
    // close, termination signals, the session's end): asks the worker to stop
    // and returns at once, then ends the dialog. The file in hand keeps its
    // entry and leaves nothing behind.
    void Close();
    // The session may end right after its query is answered: stop and wait
    // (bounded) now. True when the worker has ended.
    bool LeaveFileInHand();
    // The one-second timer: counts the run's seconds while one goes.
    void Tick();

    // Queues paths as a drop does: every path as it comes, folders, duplicates
    // and paths already queued included, during a run too; trailing
    // separators go. Returns how many were queued.
    int Queue(const std::vector<Text>& paths);
    // A later start's files: queued, then the window comes to the front.
    void HandOver(const std::vector<Text>& paths);

    // The context menu over `row` (none: over no entry).
    ListMenu MenuFor(const std::optional<CListBox::Entry>& row) const;
    void Run(ListCommand command, const ListTarget& target);
    // Delete on the selected entry: removed by identity; a pass over it stops.
    void Remove(const ListTarget& target);

private:
    MainDialogWindow& window_;
    LocationOpener openLocation_;
};

// The program's end, after the window has closed: the worker is asked to stop
// once more (Enter ends the dialog without Close) and waited for at most
// `bound`.
struct ProgramEnd {
    bool workerEnded = true;
    // 0 when everything ended; 1 when the worker still ran at the bound, so
    // the file in hand was left unfinished. The caller must then end the
    // process at once: the shared controls' destructors must not run under a
    // live worker.
    int exitStatus = 0;
};
ProgramEnd EndProgram(std::chrono::milliseconds bound = kWorkerJoinBound);
