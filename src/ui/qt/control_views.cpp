#include "ui/qt/control_views.h"

#include <QLabel>
#include <QListView>
#include <QMetaObject>
#include <QProgressBar>
#include <QString>
#include <QStyle>
#include <algorithm>

ControlView::ControlView(SharedControl& control) : control_(control) {
    later_.setSingleShot(true);
    connect(&later_, &QTimer::timeout, this, &ControlView::RefreshQueued);
}

ControlView::~ControlView() { Detach(); }

void ControlView::Attach() {
    control_.Bind([this] { Post(); });
    attached_ = true;
    RefreshNow();
}

void ControlView::Detach() {
    if (!attached_) return;
    // Waits for a callback in flight; queued calls die with this object.
    control_.Unbind();
    attached_ = false;
}

void ControlView::Post() {
    if (!refresh_.Changed()) return;
    // By name: the call is marshalled inside Qt, nothing of ours crosses threads.
    if (!QMetaObject::invokeMethod(this, "RefreshQueued", Qt::QueuedConnection)) refresh_.Unposted();
}

void ControlView::RefreshQueued() {
    if (const auto wait = refresh_.Wait(); wait.count() > 0) {
        later_.start(wait);
        return;
    }
    if (!attached_) {
        refresh_.Unposted();
        return;
    }
    RefreshNow();
}

void ControlView::RefreshNow() {
    refresh_.Draw([this] {
        Refresh();
        return Rows();
    });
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

void ListBoxView::Refresh() { catchUp_.CatchUp(list_.Journal(), model_); }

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
