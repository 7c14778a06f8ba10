#pragma once
// The native side of the shared controls: each view mirrors one shared control
// into one control of a dialog.
//
// Threads: a shared control calls back on whichever thread changed it (often
// the worker); the view then only posts kRefreshControlMessage to the dialog,
// at most one pending per view. Everything else here runs on the dialog's UI
// thread, which reads the shared state when the message arrives.

#include <atomic>
#include <vector>

#include "ui/win32/windows_api.h"

#include "controls/shared_controls.h"

// Posted to the dialog; wParam is the control's id.
inline constexpr UINT kRefreshControlMessage = WM_APP + 0x33;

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
    // On kRefreshControlMessage: shows the state as it is now.
    void Refresh();

protected:
    HWND control() const noexcept { return control_; }
    virtual void Draw() = 0;

private:
    void OnModelChanged();  // any thread

    SharedControl& model_;
    HWND dialog_;
    HWND control_;
    int id_;
    std::atomic<bool> pending_{false};
};

// Shows exactly the shared list's order: entries are inserted by index, so the
// native list's own sorting (LBS_SORT) never comes into play. The dialog draws
// the rows (owner_draw.h) from the entries kept here.
//
// A refresh compares identities only (controls/row_edits.h) and inserts or
// deletes just the rows that came or went, with drawing off meanwhile: its
// cost follows the change, not the queue's length, and the native list keeps
// its selection on the entry it was on, or none when that entry went.
class ListBoxView final : public ControlView {
public:
    ListBoxView(CListBox& list, HWND dialog, int id) : ControlView(list, dialog, id), list_(list) {}

    // The entry a native row shows; null for a row that is not there.
    const CListBox::Entry* EntryAt(int row) const;

private:
    void Draw() override;
    void InsertRows(std::size_t row, std::vector<CListBox::Entry> entries);
    // Every row anew, when that is cheaper than the edits: the native list
    // moves all rows below one it deletes.
    void Rebuild(std::vector<CListBox::Entry> entries);
    void RedrawRow(std::size_t row);

    CListBox& list_;
    std::vector<CListBox::Entry> entries_;  // the native list's rows, with identity and notes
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
