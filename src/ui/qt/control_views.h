#pragma once
// The view side of the shared controls (src/controls): a widget that shows one
// control's state.
//
// A control tells its view of every change on the thread that made it, often
// the worker. The view's callback only posts one queued call to itself; the
// UI thread then reads the control's state and updates the widget, as
// controls/view_refresh.h says: a run wakes this thread about once a frame,
// however many files the worker finishes. Nothing here waits for the worker,
// and the worker never touches a widget.

#include <QObject>
#include <QTimer>
#include <functional>

#include "controls/list_catch_up.h"
#include "controls/shared_controls.h"
#include "controls/view_refresh.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/queue_model.h"

class QLabel;
class QListView;
class QProgressBar;

class ControlView : public QObject {
    Q_OBJECT

public:
    ~ControlView() override;
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    // Binds the control to this view and shows its state at once.
    void Attach();
    // Once it returns, the control no longer reaches this view; safe to call twice.
    void Detach();

protected:
    explicit ControlView(SharedControl& control);
    // On the UI thread: read the control and update the widget.
    virtual void Refresh() = 0;
    // How many rows the view shows, for its pacing.
    virtual std::size_t Rows() const { return 0; }

private:
    Q_INVOKABLE void RefreshQueued();
    void RefreshNow();
    // On any thread: ask for one Refresh on the UI thread.
    void Post();

    SharedControl& control_;
    bool attached_ = false;
    ViewRefresh refresh_;
    QTimer later_;
};

// The list's rows are a QueueModel over the shared list (queue_model.h), which
// the widget shows; an entry whose file failed shows a warning mark, and its
// tooltip and accessible description say why and how often.
//
// A refresh catches up as controls/list_catch_up.h says and changes just the
// rows that came or went, a run of them at a time (one signal each, so it
// never rebuilds): its cost follows the change, not the length of the queue,
// and the rows left (the selection among them) stay as they are.
class ListBoxView final : public ControlView {
    Q_OBJECT
public:
    ListBoxView(CListBox& control, QListView* widget);
    ~ListBoxView() override;

protected:
    void Refresh() override;
    std::size_t Rows() const override;

private:
    CListBox& list_;
    QListView* widget_;
    QueueModel model_;
    ListCatchUp catchUp_;
};

class ProgressView final : public ControlView {
    Q_OBJECT
public:
    ProgressView(CProgressCtrl& control, QProgressBar* widget);

protected:
    void Refresh() override;

private:
    CProgressCtrl& progress_;
    QProgressBar* widget_;
};

// A label showing its control's text, or what `shown` makes of it (the
// status line: app/focused_row.h).
class StaticView final : public ControlView {
    Q_OBJECT
public:
    using Shown = std::function<Text(const Text& text)>;
    StaticView(CStatic& control, QLabel* widget, Shown shown = {});

    // The label anew, when what `shown` looks at besides the text changed.
    void ShowAgain() { Refresh(); }

protected:
    void Refresh() override;

private:
    CStatic& static_;
    QLabel* widget_;
    Shown shown_;
};
