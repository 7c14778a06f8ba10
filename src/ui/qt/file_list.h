#pragma once
// The queue's list view: each row is one shared-list entry of a QueueModel
// (its identity in kEntryIdRole), drawn with long paths shortened in the middle, a warning
// mark on entries whose file failed, and a visible mark while it has the
// keyboard focus. The keys app/window_keys.h gives the list are handled here:
// Delete asks to remove the focused entry (selected or not) and hands the
// focus and the selection to the next one; Shift+F10 and the Menu key ask
// for the menu at the focused entry; Enter does nothing (it used to press
// Close). Otherwise the selection follows its entry, and goes when its entry
// goes. A row whose note changes tells a screen reader its new description.

#include <QListView>
#include <QStyledItemDelegate>

#include "app/window_keys.h"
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
    // The keyboard asked for the list's menu, at the focused row (invalid: none).
    void menuRequested(const QModelIndex& focused);
    // A key of the whole window pressed here (Ctrl+O, Ctrl+V, ...).
    void windowKeyPressed(KeyAction action);
    // The focused row, the focus itself or a row's note changed: what the
    // status line says of the focused entry may change.
    void focusedEntryChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
    // The selection stays with its entry: when that entry goes, nothing is
    // selected, rather than whichever row moves into its place.
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    void RemoveFocused();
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
