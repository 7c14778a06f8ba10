#pragma once
// The native side of the shared controls: each view mirrors one shared control
// into one control of a dialog.
//
// Threads: a shared control calls back on whichever thread changed it (often
// the worker); the view then only posts kRefreshControlMessage to the dialog,
// at most one pending per view. Everything else here runs on the dialog's UI
// thread, which reads the shared state when the message arrives, or at the
// end of the frame (a WM_TIMER of the view's own) as controls/view_refresh.h
// says; the list's rows catch up as controls/list_catch_up.h says.

#include <cstdint>
#include <vector>

#include "ui/win32/windows_api.h"

#include "controls/list_catch_up.h"
#include "controls/shared_controls.h"
#include "controls/view_refresh.h"

// Posted to the dialog; wParam is the control's id.
inline constexpr UINT kRefreshControlMessage = WM_APP + 0x33;
// The dialog's timer that ends a view's wait is this plus the control's id.
inline constexpr UINT_PTR kRefreshTimerBase = 0x7A330000;

class ControlView {
public:
    ControlView(SharedControl& model, HWND dialog, int id);
    // Unbinds: once destroyed, no callback of this view runs.
    virtual ~ControlView();
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    int id() const noexcept { return id_; }
    // Binds to the shared control and shows its present state.
    void Attach();
    // On kRefreshControlMessage and on the view's timer: shows the state as it
    // is now, or sets the timer for the end of the frame.
    void Refresh();

protected:
    HWND control() const noexcept { return control_; }
    virtual void Draw() = 0;
    // How many rows the view shows, for its pacing.
    virtual std::size_t Rows() const { return 0; }

private:
    void OnModelChanged();  // any thread
    void DrawNow();

    SharedControl& model_;
    HWND dialog_;
    HWND control_;
    int id_;
    ViewRefresh refresh_;
};

// Shows exactly the shared list's order in a no-data list (LBS_NODATA): the
// native list holds only the rows' count and selection; the dialog draws the
// rows (owner_draw.h), and names them to screen readers, from the entries kept
// here.
//
// A refresh catches up as controls/list_catch_up.h says, rebuilding above
// ListCatchUp::kRowMessagesAtMost rows, and inserts or deletes just the rows
// that came or went, with drawing off meanwhile: its cost follows the change,
// not the queue's length, and the native list keeps its selection on the entry
// it was on, or none when that entry went. Between two refreshes the rows are
// the list as it was at the version seen: a row whose entry has gone since
// shows no text until then.
class ListBoxView final : public ControlView, private ListRows {
public:
    ListBoxView(CListBox& list, HWND dialog, int id) : ControlView(list.Journal(), dialog, id), list_(list) {}

    // The entry a native row shows; null for a row that is not there.
    const CListBox::Entry* EntryAt(int row) const;

private:
    void Draw() override;
    std::size_t Rows() const override { return entries_.size(); }
    // ListRows.
    std::size_t RowCount() const override { return entries_.size(); }
    std::vector<RowKey> RowKeys() const override;
    void ReplayRuns(const std::vector<RowRun>& runs, const std::vector<RowChange>& changes) override;
    void ApplyEdits(const std::vector<RowEdit>& edits, const std::vector<RowKey>& wanted) override;
    // Every row anew: one LB_SETCOUNT.
    void Rebuild(const std::vector<RowKey>& wanted) override;
    // The entries of these rows, in order; one gone meanwhile keeps its row, without text.
    std::vector<QueueEntry> EntriesOf(const std::vector<RowKey>& keys) const;
    void RemoveRows(std::size_t row, std::size_t count);
    void InsertRows(std::size_t row, std::vector<QueueEntry> entries);
    void RedrawRow(std::size_t row);

    CListBox& list_;
    std::vector<QueueEntry> entries_;  // the native list's rows, with identity and notes
    ListCatchUp catchUp_{ListCatchUp::kRowMessagesAtMost};
};

class ProgressView final : public ControlView {
public:
    ProgressView(CProgressCtrl& bar, HWND dialog, int id) : ControlView(bar, dialog, id), bar_(bar) {}

private:
    void Draw() override;

    CProgressCtrl& bar_;
};

class StaticView final : public ControlView {
public:
    StaticView(CStatic& label, HWND dialog, int id) : ControlView(label, dialog, id), label_(label) {}

private:
    void Draw() override;

    CStatic& label_;
};
