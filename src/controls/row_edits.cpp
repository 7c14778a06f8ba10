#include "controls/row_edits.h"

#include <algorithm>
#include <unordered_set>

namespace {

class Plan {
public:
    void Add(RowEdit::Kind kind, std::size_t count, std::size_t from) {
        if (count == 0) return;
        if (!edits_.empty() && edits_.back().kind == kind &&
            (kind == RowEdit::Kind::Remove || edits_.back().from + edits_.back().count == from)) {
            edits_.back().count += count;
            return;
        }
        edits_.push_back(RowEdit{kind, count, from});
    }
    std::vector<RowEdit> Take() { return std::move(edits_); }

private:
    std::vector<RowEdit> edits_;
};

}  // namespace

std::vector<RowEdit> PlanRowEdits(const std::vector<RowKey>& shown, const std::vector<RowKey>& wanted) {
    const auto sameId = [](const RowKey& a, const RowKey& b) { return a.id == b.id; };
    // A run changes the top of the list, a drop one place in it: most rows
    // match at the head or the tail, and only the middle needs a look-up.
    const std::size_t common = std::min(shown.size(), wanted.size());
    const std::size_t head = static_cast<std::size_t>(
        std::mismatch(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(common), wanted.begin(), sameId)
            .first -
        shown.begin());
    std::size_t tail = 0;
    while (tail < common - head && shown[shown.size() - 1 - tail].id == wanted[wanted.size() - 1 - tail].id) ++tail;

    Plan plan;
    plan.Add(RowEdit::Kind::Keep, head, 0);
    const std::size_t shownEnd = shown.size() - tail;
    const std::size_t wantedEnd = wanted.size() - tail;
    if (shownEnd == head || wantedEnd == head) {  // only new rows, or only rows gone
        plan.Add(RowEdit::Kind::Remove, shownEnd - head, 0);
        plan.Add(RowEdit::Kind::Insert, wantedEnd - head, head);
        plan.Add(RowEdit::Kind::Keep, tail, wantedEnd);
        return plan.Take();
    }
    std::unordered_set<EntryId> staying;
    staying.reserve(wantedEnd - head);
    for (std::size_t j = head; j < wantedEnd; ++j) staying.insert(wanted[j].id);
    std::size_t j = head;
    for (std::size_t i = head; i < shownEnd; ++i) {
        if (!staying.contains(shown[i].id)) {
            plan.Add(RowEdit::Kind::Remove, 1, 0);
            continue;
        }
        // Every wanted row before the next one that stays is new.
        const std::size_t newFrom = j;
        while (wanted[j].id != shown[i].id) ++j;
        plan.Add(RowEdit::Kind::Insert, j - newFrom, newFrom);
        plan.Add(RowEdit::Kind::Keep, 1, j++);
    }
    plan.Add(RowEdit::Kind::Insert, wantedEnd - j, j);
    plan.Add(RowEdit::Kind::Keep, tail, wantedEnd);
    return plan.Take();
}

std::vector<RowRun> GroupRowChanges(const std::vector<RowChange>& changes) {
    using Kind = RowChange::Kind;
    std::vector<RowRun> runs;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const RowChange& change = changes[i];
        if (!runs.empty()) {
            RowRun& run = runs.back();
            // Removals one after another at the same row take the rows below it
            // (the worker finishing the top entries); insertions and notes go down.
            const std::size_t next = run.kind == Kind::Remove ? run.index : run.index + run.count;
            if (run.kind == change.kind && change.index == next) {
                ++run.count;
                continue;
            }
        }
        runs.push_back(RowRun{change.kind, change.index, 1, i});
    }
    return runs;
}

bool RunsFit(const std::vector<RowRun>& runs, std::size_t rows) {
    using Kind = RowChange::Kind;
    for (const RowRun& run : runs) {
        if (run.kind == Kind::Insert) rows += run.count;
        if (run.index + run.count > rows) return false;
        if (run.kind == Kind::Remove) rows -= run.count;
    }
    return true;
}
