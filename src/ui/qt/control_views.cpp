#include "ui/qt/control_views.h"

#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QProgressBar>
#include <QScrollBar>
#include <QString>
#include <QStyle>

#include "app/row_look.h"
#include "ui/qt/file_list.h"

// The Qt window is the POSIX front-end: paths are bytes, UTF-8 by convention.
static_assert(sizeof(Text::value_type) == 1, "the Qt window expects byte paths");

QString ToQString(const Text& text) {
    return QFile::decodeName(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

Text FromQString(const QString& text) {
    const QByteArray bytes = QFile::encodeName(text);
    return Text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

ControlView::ControlView(SharedControl& control) : control_(control) {}

ControlView::~ControlView() { Detach(); }

void ControlView::Attach() {
    control_.Bind([this] { Post(); });
    attached_ = true;
    Refresh();
}

void ControlView::Detach() {
    if (!attached_) return;
    // Waits for a callback in flight; queued calls die with this object.
    control_.Unbind();
    attached_ = false;
}

void ControlView::Post() {
    if (pending_.exchange(true)) return;  // one queued call serves the whole burst
    // By name: the call is marshalled inside Qt, nothing of ours crosses threads.
    QMetaObject::invokeMethod(this, "RefreshQueued", Qt::QueuedConnection);
}

void ControlView::RefreshQueued() {
    // Cleared before reading, so a change made during Refresh posts again.
    pending_.store(false);
    if (attached_) Refresh();
}

ListBoxView::ListBoxView(CListBox& control, QListWidget* widget) : ControlView(control), list_(control), widget_(widget) {}

void ListBoxView::Refresh() {
    const std::vector<CListBox::Entry> entries = list_.Entries();
    const int count = static_cast<int>(entries.size());
    bool sameEntries = widget_->count() == count;
    for (int i = 0; sameEntries && i < count; ++i) {
        sameEntries = widget_->item(i)->data(kEntryIdRole).toULongLong() == entries[static_cast<std::size_t>(i)].id;
    }
    if (sameEntries) {
        // Only notes changed: update those rows in place, so an open tooltip
        // or the user's place is not disturbed.
        for (int i = 0; i < count; ++i) ShowNotes(widget_->item(i), entries[static_cast<std::size_t>(i)]);
        return;
    }

    // Keep what the user was looking at: the selected entry and the scroll place.
    const int current = widget_->currentRow();
    const auto currentId = current >= 0 ? widget_->item(current)->data(kEntryIdRole).toULongLong() : 0;
    const bool selected = current >= 0 && widget_->item(current)->isSelected();
    const int scroll = widget_->verticalScrollBar()->value();
    widget_->setUpdatesEnabled(false);
    widget_->clear();
    int again = -1;
    for (const CListBox::Entry& entry : entries) {
        auto* item = new QListWidgetItem(ToQString(entry.text));
        item->setData(kEntryIdRole, QVariant::fromValue<qulonglong>(entry.id));
        ShowNotes(item, entry);
        widget_->addItem(item);
        if (entry.id == currentId) again = widget_->count() - 1;
    }
    if (current >= 0 && count > 0) {
        widget_->setCurrentRow(again >= 0 ? again : std::min(current, count - 1),
                               selected ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
    }
    widget_->verticalScrollBar()->setValue(scroll);
    widget_->setUpdatesEnabled(true);
}

void ListBoxView::ShowNotes(QListWidgetItem* item, const CListBox::Entry& entry) {
    if (item->data(kFailuresRole).toInt() == entry.failures && !item->toolTip().isEmpty()) return;
    const RowLook look = RowLookOf(entry);
    item->setData(kFailuresRole, entry.failures);
    item->setToolTip(ToQString(look.tooltip));
    item->setData(Qt::AccessibleDescriptionRole, ToQString(look.description));
    item->setIcon(look.warning ? widget_->style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
}

ProgressView::ProgressView(CProgressCtrl& control, QProgressBar* widget)
    : ControlView(control), progress_(control), widget_(widget) {}

void ProgressView::Refresh() {
    const CProgressCtrl::State state = progress_.GetState();
    widget_->setRange(state.lower, std::max<int>(state.lower, state.upper));
    widget_->setValue(state.pos);
}

StaticView::StaticView(CStatic& control, QLabel* widget) : ControlView(control), static_(control), widget_(widget) {}

void StaticView::Refresh() { widget_->setText(ToQString(static_.GetWindowText())); }
