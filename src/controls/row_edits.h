#pragma once
// How a view's rows are brought in line with the list without rebuilding them:
// rebuilding costs as much as the queue is long, loses the user's place and
// selection, and tells a screen reader that every row is new. Rows are
// compared by identity; the list never reorders its entries, so the rows that
// stay keep their order and only runs of rows come or go.

#include <cstddef>
#include <vector>

#include "controls/queue_entry.h"

struct RowEdit {
    enum class Kind { Keep, Remove, Insert };
    Kind kind = Kind::Keep;
    std::size_t count = 0;
    // Keep, Insert: where the run starts among the wanted rows.
    std::size_t from = 0;
    friend bool operator==(const RowEdit&, const RowEdit&) = default;
};

// The runs, top to bottom, that turn `shown` into `wanted`; applied in order,
// each at the row where the previous one ended. A kept row's notes may differ.
std::vector<RowEdit> PlanRowEdits(const std::vector<RowKey>& shown, const std::vector<RowKey>& wanted);

// The list's changes (ChangeJournal::RowsSince) as runs a view applies with one
// signal each: removals from one row on, insertions at consecutive rows, and
// notes on consecutive rows. Applied in order, each at its own `index`.
struct RowRun {
    RowChange::Kind kind = RowChange::Kind::Insert;
    std::size_t index = 0;  // the run's first row
    std::size_t count = 0;
    std::size_t first = 0;  // its first change among those grouped, for the keys
    friend bool operator==(const RowRun&, const RowRun&) = default;
};

std::vector<RowRun> GroupRowChanges(const std::vector<RowChange>& changes);

// Whether the runs apply to `rows` rows: each removes or renotes rows that are
// there, and inserts where a row may go. A view that finds they do not takes
// every row instead.
bool RunsFit(const std::vector<RowRun>& runs, std::size_t rows);
