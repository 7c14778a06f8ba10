#include "ui/win32/control_views.h"

#include <iterator>
#include <optional>

ControlView::ControlView(SharedControl& model, HWND dialog, int id)
    : model_(model), dialog_(dialog), control_(::GetDlgItem(dialog, id)), id_(id) {}

ControlView::~ControlView() { model_.Unbind(); }

void ControlView::Attach() {
    // Bound before the first draw, so no change can fall between the two.
    model_.Bind([this] { OnModelChanged(); });
    DrawNow();
}

void ControlView::Refresh() {
    const UINT_PTR timer = kRefreshTimerBase + static_cast<UINT_PTR>(id_);
    if (const auto wait = refresh_.Wait(); wait.count() > 0) {
        // Without a timer it is drawn now rather than never.
        if (::SetTimer(dialog_, timer, static_cast<UINT>(wait.count()), nullptr) != 0) return;
    }
    ::KillTimer(dialog_, timer);
    DrawNow();
}

void ControlView::DrawNow() {
    refresh_.Draw([this] {
        Draw();
        return Rows();
    });
}

void ControlView::OnModelChanged() {
    if (!refresh_.Changed()) return;
    if (!::PostMessageW(dialog_, kRefreshControlMessage, static_cast<WPARAM>(id_), 0)) refresh_.Unposted();
}

const CListBox::Entry* ListBoxView::EntryAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= entries_.size()) return nullptr;
    return &entries_[static_cast<std::size_t>(row)];
}

namespace {

// Drawing off while rows change, and one repaint at the end.
class RedrawOff {
public:
    explicit RedrawOff(HWND list) : list_(list) { ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0); }
    ~RedrawOff() {
        ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(list_, nullptr, TRUE);
    }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    HWND list_;
};

}  // namespace

void ListBoxView::Draw() { catchUp_.CatchUp(list_.Journal(), *this); }

std::vector<RowKey> ListBoxView::RowKeys() const {
    std::vector<RowKey> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_) keys.push_back({entry.id, entry.failures});
    return keys;
}

std::vector<QueueEntry> ListBoxView::EntriesOf(const std::vector<RowKey>& keys) const {
    std::vector<EntryId> ids;
    ids.reserve(keys.size());
    for (const auto& key : keys) ids.push_back(key.id);
    std::vector<QueueEntry> fetched = list_.Queue().EntriesWith(ids);
    // `fetched` follows `keys`, less the entries removed since; their removal
    // is among the changes the next refresh replays.
    std::vector<QueueEntry> entries;
    entries.reserve(keys.size());
    auto next = fetched.begin();
    for (const auto& key : keys) {
        if (next != fetched.end() && next->id == key.id) {
            entries.push_back(std::move(*next++));
        } else {
            entries.push_back(QueueEntry{key.id, {}, key.failures, {}});
        }
    }
    return entries;
}

void ListBoxView::ReplayRuns(const std::vector<RowRun>& runs, const std::vector<RowChange>& changes) {
    using Kind = RowChange::Kind;
    // One look in the list for the rows that came and those renoted.
    std::vector<RowKey> keys;
    for (const RowRun& run : runs) {
        if (run.kind == Kind::Remove) continue;
        for (std::size_t k = 0; k < run.count; ++k) keys.push_back(changes[run.first + k].key);
    }
    std::vector<QueueEntry> fetched = EntriesOf(keys);
    auto next = fetched.begin();

    std::optional<RedrawOff> redrawOff;
    for (const RowRun& run : runs) {
        switch (run.kind) {
            case Kind::Remove:
                if (!redrawOff) redrawOff.emplace(control());
                RemoveRows(run.index, run.count);
                break;
            case Kind::Insert: {
                if (!redrawOff) redrawOff.emplace(control());
                const auto from = next;
                next += static_cast<std::ptrdiff_t>(run.count);
                InsertRows(run.index, {std::make_move_iterator(from), std::make_move_iterator(next)});
                break;
            }
            case Kind::Notes:
                for (std::size_t k = 0; k < run.count; ++k) {
                    entries_[run.index + k] = std::move(*next++);
                    if (!redrawOff) RedrawRow(run.index + k);
                }
                break;
        }
    }
}

void ListBoxView::ApplyEdits(const std::vector<RowEdit>& edits, const std::vector<RowKey>& wanted) {
    // One look in the list for every row that is new or whose notes changed.
    std::vector<RowKey> needed;
    std::size_t row = 0;
    for (const RowEdit& edit : edits) {
        if (edit.kind == RowEdit::Kind::Remove) {
            row += edit.count;
            continue;
        }
        for (std::size_t k = 0; k < edit.count; ++k) {
            const RowKey& key = wanted[edit.from + k];
            if (edit.kind == RowEdit::Kind::Insert || entries_[row + k].failures != key.failures) needed.push_back(key);
        }
        if (edit.kind == RowEdit::Kind::Keep) row += edit.count;
    }
    std::vector<QueueEntry> fetched = EntriesOf(needed);
    auto next = fetched.begin();

    std::optional<RedrawOff> redrawOff;
    std::size_t at = 0;
    for (const RowEdit& edit : edits) {
        switch (edit.kind) {
            case RowEdit::Kind::Remove:
                if (!redrawOff) redrawOff.emplace(control());
                RemoveRows(at, edit.count);
                break;
            case RowEdit::Kind::Insert: {
                if (!redrawOff) redrawOff.emplace(control());
                const auto from = next;
                next += static_cast<std::ptrdiff_t>(edit.count);
                InsertRows(at, {std::make_move_iterator(from), std::make_move_iterator(next)});
                at += edit.count;
                break;
            }
            case RowEdit::Kind::Keep:
                for (std::size_t k = 0; k < edit.count; ++k, ++at) {
                    if (entries_[at].failures == wanted[edit.from + k].failures) continue;
                    entries_[at] = std::move(*next++);
                    if (!redrawOff) RedrawRow(at);
                }
                break;
        }
    }
}

void ListBoxView::RemoveRows(std::size_t row, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) ::SendMessageW(control(), LB_DELETESTRING, row, 0);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(row),
                   entries_.begin() + static_cast<std::ptrdiff_t>(row + count));
}

void ListBoxView::InsertRows(std::size_t row, std::vector<QueueEntry> entries) {
    // A no-data list takes no text: the row is only a place, drawn from entries_.
    for (std::size_t k = 0; k < entries.size(); ++k) ::SendMessageW(control(), LB_INSERTSTRING, row + k, 0);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(row), std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
}

void ListBoxView::Rebuild(const std::vector<RowKey>& wanted) {
    // The user's place: the selected entry and the entry at the top.
    const auto idAt = [this](LRESULT row) -> EntryId {
        const QueueEntry* entry = row >= 0 ? EntryAt(static_cast<int>(row)) : nullptr;
        return entry != nullptr ? entry->id : 0;
    };
    const EntryId selected = idAt(::SendMessageW(control(), LB_GETCURSEL, 0, 0));
    const LRESULT oldTop = ::SendMessageW(control(), LB_GETTOPINDEX, 0, 0);
    const EntryId top = idAt(oldTop);

    std::vector<QueueEntry> entries = EntriesOf(wanted);
    const RedrawOff redrawOff(control());
    ::SendMessageW(control(), LB_RESETCONTENT, 0, 0);
    entries_ = std::move(entries);
    // A no-data list: every row at once, whatever their number.
    ::SendMessageW(control(), LB_SETCOUNT, entries_.size(), 0);

    LRESULT newSelected = -1;
    LRESULT newTop = oldTop;
    for (std::size_t row = 0; row < entries_.size(); ++row) {
        if (selected != 0 && entries_[row].id == selected) newSelected = static_cast<LRESULT>(row);
        if (top != 0 && entries_[row].id == top) newTop = static_cast<LRESULT>(row);
    }
    if (newSelected >= 0) ::SendMessageW(control(), LB_SETCURSEL, static_cast<WPARAM>(newSelected), 0);
    if (newTop > 0) ::SendMessageW(control(), LB_SETTOPINDEX, static_cast<WPARAM>(newTop), 0);
}

void ListBoxView::RedrawRow(std::size_t row) {
    RECT box{};
    if (::SendMessageW(control(), LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&box)) != LB_ERR) {
        ::InvalidateRect(control(), &box, TRUE);
    }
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
