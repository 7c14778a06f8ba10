#include "controls/list_catch_up.h"

namespace {

// Rows inserted or removed; renoted rows stay.
std::size_t Moved(const std::vector<RowRun>& runs) {
    std::size_t moved = 0;
    for (const RowRun& run : runs) {
        if (run.kind != RowChange::Kind::Notes) moved += run.count;
    }
    return moved;
}

std::size_t Moved(const std::vector<RowEdit>& edits) {
    std::size_t moved = 0;
    for (const RowEdit& edit : edits) {
        if (edit.kind != RowEdit::Kind::Keep) moved += edit.count;
    }
    return moved;
}

}  // namespace

void ListCatchUp::CatchUp(const ChangeJournal& journal, ListRows& rows) {
    ChangeJournal::RowsUpdate update = journal.RowsSince(seen_);
    if (!update.all) {
        const std::vector<RowRun> runs = GroupRowChanges(update.changes);
        if (Moved(runs) <= rebuildAbove_ && RunsFit(runs, rows.RowCount())) {
            rows.ReplayRuns(runs, update.changes);
            seen_ = update.version;
            return;
        }
        update = journal.RowsSince(0);
    }
    const std::vector<RowKey>& wanted = *update.all;
    const std::vector<RowEdit> edits = PlanRowEdits(rows.RowKeys(), wanted);
    if (Moved(edits) > rebuildAbove_) {
        rows.Rebuild(wanted);
    } else {
        rows.ApplyEdits(edits, wanted);
    }
    seen_ = update.version;
}
