#include "ui/qt/control_views.h"

#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QProgressBar>
#include <QScrollBar>
#include <QString>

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
    const std::vector<Text> entries = list_.Snapshot();
    const int count = static_cast<int>(entries.size());
    bool same = widget_->count() == count;
    for (int i = 0; same && i < count; ++i) same = widget_->item(i)->text() == ToQString(entries[static_cast<std::size_t>(i)]);
    if (same) return;

    // Keep what the user was looking at: the selected row and the scroll place.
    const int current = widget_->currentRow();
    const bool selected = current >= 0 && widget_->item(current)->isSelected();
    const int scroll = widget_->verticalScrollBar()->value();
    widget_->setUpdatesEnabled(false);
    widget_->clear();
    for (const Text& entry : entries) widget_->addItem(ToQString(entry));
    if (current >= 0 && count > 0) {
        widget_->setCurrentRow(std::min(current, count - 1),
                               selected ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
    }
    widget_->verticalScrollBar()->setValue(scroll);
    widget_->setUpdatesEnabled(true);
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
