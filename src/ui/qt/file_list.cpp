#include "ui/qt/file_list.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include "ui/qt/path_label.h"

namespace {

// Wide enough to be seen over the frame the style draws.
constexpr int kFocusMarkWidth = 2;

}  // namespace

FileListView::FileListView(QWidget* parent) : QListView(parent) {
    setItemDelegate(new PathItemDelegate(this));
}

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
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        const auto selected = selectedIndexes();
        if (!selected.isEmpty()) emit removeRequested(EntryIdOf(selected.front()));
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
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
