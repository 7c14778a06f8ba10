#include "ui/win32/control_views.h"

#include "ui/win32/list_edit.h"

ControlView::ControlView(SharedControl& model, HWND dialog, int id)
    : model_(model), dialog_(dialog), control_(::GetDlgItem(dialog, id)), id_(id) {}

ControlView::~ControlView() { model_.Unbind(); }

void ControlView::Attach() {
    // Bound before the first draw, so no change can fall between the two.
    model_.Bind([this] { OnModelChanged(); });
    Refresh();
}

void ControlView::Refresh() {
    // Cleared before reading: a change after the read posts again.
    pending_.store(false);
    Draw();
}

void ControlView::OnModelChanged() {
    if (pending_.exchange(true)) return;
    if (!::PostMessageW(dialog_, kRefreshControlMessage, static_cast<WPARAM>(id_), 0)) pending_.store(false);
}

const CListBox::Entry* ListBoxView::EntryAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= entries_.size()) return nullptr;
    return &entries_[static_cast<std::size_t>(row)];
}

void ListBoxView::Draw() {
    entries_ = list_.Entries();
    std::vector<Text> wanted;
    wanted.reserve(entries_.size());
    for (const auto& entry : entries_) wanted.push_back(entry.text);
    const ListEdit edit = PlanListEdit(shown_, wanted);
    if (!edit.empty()) {
        ::SendMessageW(control(), WM_SETREDRAW, FALSE, 0);
        for (std::size_t i = 0; i < edit.erase; ++i) ::SendMessageW(control(), LB_DELETESTRING, edit.at, 0);
        for (std::size_t i = 0; i < edit.insert; ++i) {
            ::SendMessageW(control(), LB_INSERTSTRING, edit.at + i,
                           reinterpret_cast<LPARAM>(wanted[edit.at + i].c_str()));
        }
        ::SendMessageW(control(), WM_SETREDRAW, TRUE, 0);
        shown_ = std::move(wanted);
    }
    // The worker asks for a repaint, background included, even when nothing
    // moved; a changed note shows this way too.
    ::InvalidateRect(control(), nullptr, TRUE);
}

void ProgressView::Draw() {
    const auto state = bar_.GetState();
    ::SendMessageW(control(), PBM_SETRANGE32, state.lower, state.upper);
    ::SendMessageW(control(), PBM_SETPOS, static_cast<WPARAM>(state.pos), 0);
}

void StaticView::Draw() {
    ::SetWindowTextW(control(), label_.GetWindowText().c_str());
    // An owner-drawn label repaints only when asked.
    ::InvalidateRect(control(), nullptr, TRUE);
}
