#include "ui/qt/control_views.h"

#include <QLabel>
#include <QListView>
#include <QMetaObject>
#include <QProgressBar>
#include <QString>
#include <QStyle>
#include <algorithm>

#include "controls/row_edits.h"

ControlView::ControlView(SharedControl& control) : control_(control) {
    later_.setSingleShot(true);
    connect(&later_, &QTimer::timeout, this, &ControlView::RefreshQueued);
}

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
    const auto now = RefreshPacing::Clock::now();
    if (const auto wait = pacing_.WaitBefore(now); wait > RefreshPacing::Clock::duration::zero()) {
        // Still pending: later changes join this refresh.
        later_.start(std::chrono::ceil<std::chrono::milliseconds>(wait));
        return;
    }
    // Cleared before reading, so a change made during Refresh posts again.
    pending_.store(false);
    if (!attached_) return;
    Refresh();
    pacing_.Refreshed(now, RefreshPacing::Clock::now() - now, Rows());
}

ListBoxView::ListBoxView(CListBox& control, QListView* widget)
    : ControlView(control.Journal()),
      list_(control),
      widget_(widget),
      model_(control.Queue(), widget->style()->standardIcon(QStyle::SP_MessageBoxWarning)) {
    widget_->setModel(&model_);
}

// The widget outlives this view (the dialog's children go last): it must not
// keep a model that is gone.
ListBoxView::~ListBoxView() {
    Detach();
    widget_->setModel(nullptr);
}

std::size_t ListBoxView::Rows() const { return model_.Rows().size(); }

void ListBoxView::Refresh() {
    CListBox::RowsUpdate update = list_.RowsSince(seen_);
    if (!update.all && !model_.Replay(update.changes)) update = list_.RowsSince(0);
    if (update.all) model_.Apply(PlanRowEdits(model_.Rows(), *update.all), *update.all);
    seen_ = update.version;
}

ProgressView::ProgressView(CProgressCtrl& control, QProgressBar* widget)
    : ControlView(control), progress_(control), widget_(widget) {}

void ProgressView::Refresh() {
    const CProgressCtrl::State state = progress_.GetState();
    widget_->setRange(state.lower, std::max<int>(state.lower, state.upper));
    widget_->setValue(state.pos);
}

StaticView::StaticView(CStatic& control, QLabel* widget, Shown shown)
    : ControlView(control), static_(control), widget_(widget), shown_(std::move(shown)) {}

// QLabel tells a screen reader of a new text (its accessible name) itself.
void StaticView::Refresh() {
    const Text text = static_.GetWindowText();
    widget_->setText(ToQString(shown_ ? shown_(text) : text));
}
