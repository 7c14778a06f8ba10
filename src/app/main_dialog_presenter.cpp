#include "app/main_dialog_presenter.h"

#include "app/elapsed_clock.h"
#include "app/full_path.h"
#include "controls/shared_controls.h"

MainDialogPresenter::MainDialogPresenter(MainDialogWindow& window, LocationOpener openLocation)
    : window_(window), openLocation_(std::move(openLocation)) {}

void MainDialogPresenter::Start() { StartWorker(); }

void MainDialogPresenter::Close() {
    StopWorker();
    window_.EndModal();
}

bool MainDialogPresenter::LeaveFileInHand() {
    StopWorker();
    return JoinWorker(kWorkerJoinBound);
}

void MainDialogPresenter::Tick() { CountElapsedSecond(); }

int MainDialogPresenter::Queue(const std::vector<Text>& paths) {
    int queued = 0;
    for (const Text& path : paths) {
        Text entry = WithoutTrailingSeparators(path);
        if (entry.empty()) continue;
        g_listFiles.AddString(entry);
        ++queued;
    }
    return queued;
}

void MainDialogPresenter::HandOver(const std::vector<Text>& paths) {
    Queue(paths);
    window_.BringToFront();
}

ListMenu MainDialogPresenter::MenuFor(const std::optional<CListBox::Entry>& row) const {
    return ListMenuFor(row, g_listFiles.GetCount());
}

void MainDialogPresenter::Run(ListCommand command, const ListTarget& target) {
    switch (command) {
        case ListCommand::Remove: Remove(target); break;
        case ListCommand::Clear: g_listFiles.ResetContent(); break;
        case ListCommand::OpenLocation:
            if (target.id != 0 && openLocation_) openLocation_(target.path);
            break;
    }
}

void MainDialogPresenter::Remove(const ListTarget& target) {
    if (target.id != 0) g_listFiles.DeleteEntry(target.id);
}

ProgramEnd EndProgram(std::chrono::milliseconds bound) {
    StopWorker();
    if (JoinWorker(bound)) return {};
    return {false, 1};
}
