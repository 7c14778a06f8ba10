#include "ui/qt/queue_model.h"

#include <algorithm>
#include <utility>

#include "app/row_look.h"
#include "ui/qt/qt_text.h"

QueueModel::QueueModel(const CListBox& list, QIcon warning, QObject* parent)
    : QAbstractListModel(parent), list_(list), warning_(std::move(warning)) {}

int QueueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant QueueModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const CListBox::RowKey& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == kEntryIdRole) return QVariant::fromValue<qulonglong>(row.id);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::DecorationRole &&
        role != Qt::AccessibleDescriptionRole && role != kFailuresRole) {
        return {};
    }
    const std::optional<CListBox::Entry> entry = list_.EntryWith(row.id);
    if (!entry) return {};
    switch (role) {
        case Qt::DisplayRole:
            return ToQString(entry->text);
        case kFailuresRole:
            return entry->failures;
        default:
            break;
    }
    const RowLook look = RowLookOf(*entry);
    switch (role) {
        case Qt::ToolTipRole:
            return ToQString(look.tooltip);
        case Qt::DecorationRole:
            return look.warning ? QVariant(warning_) : QVariant();
        case Qt::AccessibleDescriptionRole:
            return look.description.empty() ? QVariant() : QVariant(ToQString(look.description));
        default:
            return {};
    }
}

void QueueModel::Apply(const std::vector<RowEdit>& edits, const std::vector<CListBox::RowKey>& wanted) {
    int at = 0;
    for (const RowEdit& edit : edits) {
        const int count = static_cast<int>(edit.count);
        if (count == 0) continue;
        const auto first = rows_.begin() + at;
        switch (edit.kind) {
            case RowEdit::Kind::Remove:
                beginRemoveRows({}, at, at + count - 1);
                rows_.erase(first, first + count);
                endRemoveRows();
                break;
            case RowEdit::Kind::Insert: {
                const auto from = wanted.begin() + static_cast<std::ptrdiff_t>(edit.from);
                beginInsertRows({}, at, at + count - 1);
                rows_.insert(first, from, from + count);
                endInsertRows();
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

bool QueueModel::Replay(const std::vector<CListBox::RowChange>& changes) {
    using Kind = CListBox::RowChange::Kind;
    const std::vector<RowRun> runs = GroupRowChanges(changes);
    if (!RunsFit(runs, rows_.size())) return false;
    for (const RowRun& run : runs) {
        const int first = static_cast<int>(run.index);
        const int last = first + static_cast<int>(run.count) - 1;
        const auto at = rows_.begin() + static_cast<std::ptrdiff_t>(run.index);
        const auto from = changes.begin() + static_cast<std::ptrdiff_t>(run.first);
        const auto keyOf = [](const CListBox::RowChange& change) { return change.key; };
        switch (run.kind) {
            case Kind::Remove:
                beginRemoveRows({}, first, last);
                rows_.erase(at, at + static_cast<std::ptrdiff_t>(run.count));
                endRemoveRows();
                break;
            case Kind::Insert:
                beginInsertRows({}, first, last);
                rows_.insert(at, run.count, CListBox::RowKey{});
                std::transform(from, from + static_cast<std::ptrdiff_t>(run.count), rows_.begin() + first, keyOf);
                endInsertRows();
                break;
            case Kind::Notes:
                std::transform(from, from + static_cast<std::ptrdiff_t>(run.count), rows_.begin() + first, keyOf);
                emit dataChanged(index(first), index(last));
                break;
        }
    }
    return true;
}
