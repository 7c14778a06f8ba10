#pragma once
// The queue's list view: each row is one shared-list entry of a QueueModel
// (its identity in kEntryIdRole), drawn with long paths shortened in the middle, a warning
// mark on entries whose file failed, and a visible mark while it has the
// keyboard focus. Delete asks to remove the selected entry; the selection
// follows its entry, and goes when its entry goes.

#include <QListView>
#include <QStyledItemDelegate>

#include "controls/list_box.h"
#include "ui/qt/queue_model.h"

class FileListView final : public QListView {
    Q_OBJECT

public:
    explicit FileListView(QWidget* parent);

    // The entry a row shows; 0 for none.
    static CListBox::EntryId EntryIdOf(const QModelIndex& index);
    // A row's text as it is drawn at the list's present width.
    QString ShownText(int row) const;

signals:
    // The user asked to remove the entry with this identity (Delete).
    void removeRequested(CListBox::EntryId id);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The selection stays with its entry: when that entry goes, nothing is
    // selected, rather than whichever row moves into its place.
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
};

// Shortens each row's text to the width it is drawn in; the model keeps it whole.
class PathItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // What initStyleOption makes of `option`'s text for this row.
    QString ShownText(QStyleOptionViewItem option, const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
