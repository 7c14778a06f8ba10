#pragma once
// The queue as a Qt model: a row per entry, holding only the entry's identity
// and failure count; the text, tooltip, warning mark and description are read
// from the shared list when the view asks, for the few rows it draws. A row
// widget per entry cost about 500 bytes and a layout each, which a queue of
// 100,000 files could not afford.
//
// UI thread only. Its rows change only in Apply and Replay, so between refreshes they
// stay what the view last heard of, even while the worker changes the list.

#include <QAbstractListModel>
#include <QIcon>
#include <span>
#include <vector>

#include "controls/file_queue.h"
#include "controls/list_catch_up.h"
#include "controls/row_edits.h"

inline constexpr int kEntryIdRole = Qt::UserRole;
inline constexpr int kFailuresRole = Qt::UserRole + 1;

class QueueModel final : public QAbstractListModel, public ListRows {
    Q_OBJECT

public:
    QueueModel(const FileQueue& queue, QIcon warning, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // An entry removed from the list since the last Apply has no text until the
    // next one removes its row.
    QVariant data(const QModelIndex& index, int role) const override;

    const std::vector<RowKey>& Rows() const { return rows_; }

    // ListRows (controls/list_catch_up.h): a run of rows per signal, so a view
    // and a screen reader hear of each run once.
    std::size_t RowCount() const override { return rows_.size(); }
    std::vector<RowKey> RowKeys() const override { return rows_; }
    void ReplayRuns(const std::vector<RowRun>& runs, const std::vector<RowChange>& changes) override;
    void ApplyEdits(const std::vector<RowEdit>& edits, const std::vector<RowKey>& wanted) override;
    // A model reset: the selection goes.
    void Rebuild(const std::vector<RowKey>& wanted) override;

private:
    // One run of rows, announced as one.
    void RemoveRows(int at, int count);
    void InsertRows(int at, std::span<const RowKey> keys);

    const FileQueue& queue_;
    QIcon warning_;
    std::vector<RowKey> rows_;
};
