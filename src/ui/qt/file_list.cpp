#include "ui/qt/file_list.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include "app/focused_row.h"
#include "ui/qt/path_label.h"
#include "ui/qt/window_keys_qt.h"

namespace {

// Wide enough to be seen over the frame the style draws.
constexpr int kFocusMarkWidth = 2;

}  // namespace

FileListView::FileListView(QWidget* parent) : QListView(parent) { setItemDelegate(new PathItemDelegate(this)); }

CListBox::EntryId FileListView::EntryIdOf(const QModelIndex& index) {
    return index.isValid() ? index.data(kEntryIdRole).toULongLong() : 0;
}

QString FileListView::ShownText(int row) const {
    const QModelIndex index = model()->index(row, 0);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return static_cast<const PathItemDelegate*>(itemDelegate())->ShownText(option, index);
}

bool FileListView::event(QEvent* event) {
    // The Menu key, as the window system sends it (X11): at the focused row,
    // not where the pointer happens to be.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        emit menuRequested(currentIndex());
        return true;
    }
    const bool handled = QListView::event(event);
    // The frame is painted here (the rows on the viewport): a focused list
    // gets a highlight-coloured frame, as Tab onto it must show somewhere.
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), kFocusMarkWidth));
        painter.setBrush(Qt::NoBrush);
        const int inset = kFocusMarkWidth / 2;
        painter.drawRect(rect().adjusted(inset, inset, -inset, -inset));
    }
    return handled;
}

void FileListView::keyPressEvent(QKeyEvent* event) {
    const auto action = ActionForKey(KeyPressOf(*event), KeyFocus::List);
    if (!action) {
        QListView::keyPressEvent(event);
        return;
    }
    event->accept();
    switch (*action) {
        case KeyAction::RemoveFocused: RemoveFocused(); break;
        case KeyAction::OpenListMenu: emit menuRequested(currentIndex()); break;
        case KeyAction::Nothing: break;
        case KeyAction::AddFiles:
        case KeyAction::AddFolder:
        case KeyAction::Paste:
        case KeyAction::Close: emit windowKeyPressed(*action); break;
    }
}

void FileListView::RemoveFocused() {
    const QModelIndex focused = currentIndex();
    if (!focused.isValid()) return;
    const CListBox::EntryId id = EntryIdOf(focused);
    // The next entry takes the focus and the selection before this one goes,
    // so the removal leaves them there.
    const int next = RowToFocusAfterRemoving(focused.row(), model()->rowCount());
    if (next >= 0) {
        setCurrentIndex(model()->index(next, 0));
    } else {
        selectionModel()->clear();
    }
    emit removeRequested(id);
}

void FileListView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    emit focusedEntryChanged();
}

void FileListView::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    emit focusedEntryChanged();
}

void FileListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    emit focusedEntryChanged();
}

void FileListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    QListView::dataChanged(topLeft, bottomRight, roles);
    if (QAccessible::isActive()) {
        if (QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this)) {
            for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                if (QAccessibleInterface* item = list->child(row)) {
                    QAccessibleEvent changed(item, QAccessible::DescriptionChanged);
                    QAccessible::updateAccessibility(&changed);
                }
            }
        }
    }
    emit focusedEntryChanged();
}

void FileListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    const QModelIndex current = currentIndex();
    // A single-selection view would otherwise select the next row, and a
    // Delete pressed right after the run finished a file would remove that one.
    if (current.isValid() && current.parent() == parent && current.row() >= start && current.row() <= end) {
        selectionModel()->clear();
    }
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

QString PathItemDelegate::ShownText(QStyleOptionViewItem option, const QModelIndex& index) const {
    initStyleOption(&option, index);
    return option.text;
}

void PathItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QWidget* widget = option->widget;
    const QStyle* style = widget != nullptr ? widget->style() : nullptr;
    if (style == nullptr || !option->features.testFlag(QStyleOptionViewItem::HasDisplay)) return;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, option, widget);
    // The style keeps a margin on each side of an item's text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    option->text = ShortenToWidth(option->text, option->fontMetrics, textRect.width() - 2 * margin);
}
