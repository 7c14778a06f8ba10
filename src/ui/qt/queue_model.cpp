#include "ui/qt/queue_model.h"

#include <algorithm>
#include <utility>

#include "app/row_look.h"
#include "ui/qt/qt_text.h"

QueueModel::QueueModel(const FileQueue& queue, QIcon warning, QObject* parent)
    : QAbstractListModel(parent), queue_(queue), warning_(std::move(warning)) {}

int QueueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant QueueModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const RowKey& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == kEntryIdRole) return QVariant::fromValue<qulonglong>(row.id);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::DecorationRole &&
        role != Qt::AccessibleDescriptionRole && role != kFailuresRole) {
        return {};
    }
    const std::optional<QueueEntry> entry = queue_.EntryWith(row.id);
    if (!entry) return {};
    switch (role) {
        case Qt::DisplayRole: return ToQString(entry->text);
        case kFailuresRole: return entry->failures;
        default: break;
    }
    const RowLook look = RowLookOf(*entry);
    switch (role) {
        case Qt::ToolTipRole: return ToQString(look.tooltip);
        case Qt::DecorationRole: return look.warning ? QVariant(warning_) : QVariant();
        case Qt::AccessibleDescriptionRole:
            return look.description.empty() ? QVariant() : QVariant(ToQString(look.description));
        default: return {};
    }
}

void QueueModel::ApplyEdits(const std::vector<RowEdit>& edits, const std::vector<RowKey>& wanted) {
    int at = 0;
    for (const RowEdit& edit : edits) {
        const int count = static_cast<int>(edit.count);
        if (count == 0) continue;
        switch (edit.kind) {
            case RowEdit::Kind::Remove: RemoveRows(at, count); break;
            case RowEdit::Kind::Insert: {
                const auto from = wanted.begin() + static_cast<std::ptrdiff_t>(edit.from);
                InsertRows(at, {from, from + count});
                at += count;
                break;
            }
            case RowEdit::Kind::Keep:
                for (int k = 0; k < count; ++k, ++at) {
                    const int failures = wanted[edit.from + static_cast<std::size_t>(k)].failures;
                    int& shown = rows_[static_cast<std::size_t>(at)].failures;
                    if (shown == failures) continue;
                    shown = failures;
                    emit dataChanged(index(at), index(at));
                }
                break;
        }
    }
}

void QueueModel::ReplayRuns(const std::vector<RowRun>& runs, const std::vector<RowChange>& changes) {
    using Kind = RowChange::Kind;
    for (const RowRun& run : runs) {
        const int first = static_cast<int>(run.index);
        const int count = static_cast<int>(run.count);
        if (run.kind == Kind::Remove) {
            RemoveRows(first, count);
            continue;
        }
        std::vector<RowKey> keys(run.count);
        const auto from = changes.begin() + static_cast<std::ptrdiff_t>(run.first);
        std::transform(from, from + count, keys.begin(), [](const RowChange& change) { return change.key; });
        if (run.kind == Kind::Insert) {
            InsertRows(first, keys);
        } else {
            std::copy(keys.begin(), keys.end(), rows_.begin() + first);
            emit dataChanged(index(first), index(first + count - 1));
        }
    }
}

void QueueModel::Rebuild(const std::vector<RowKey>& wanted) {
    beginResetModel();
    rows_ = wanted;
    endResetModel();
}

void QueueModel::RemoveRows(int at, int count) {
    beginRemoveRows({}, at, at + count - 1);
    rows_.erase(rows_.begin() + at, rows_.begin() + at + count);
    endRemoveRows();
}

void QueueModel::InsertRows(int at, std::span<const RowKey> keys) {
    beginInsertRows({}, at, at + static_cast<int>(keys.size()) - 1);
    rows_.insert(rows_.begin() + at, keys.begin(), keys.end());
    endInsertRows();
}
