#include "ui/win32/control_views.h"

#include <iterator>
#include <optional>

#include "controls/row_edits.h"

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

namespace {

// Above this many rows coming or going at once, the list is filled anew: each
// native deletion moves every row below it, and a batch of new rows is
// cheaper in one go with the storage reserved up front.
constexpr std::size_t kRebuildAbove = 256;

std::vector<CListBox::RowKey> KeysOf(const std::vector<CListBox::Entry>& entries) {
    std::vector<CListBox::RowKey> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries) keys.push_back({entry.id, entry.failures});
    return keys;
}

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

void ListBoxView::Draw() {
    const std::vector<CListBox::RowKey> wanted = list_.Keys();
    const std::vector<RowEdit> edits = PlanRowEdits(KeysOf(entries_), wanted);
    std::size_t moved = 0;
    for (const RowEdit& edit : edits) {
        if (edit.kind != RowEdit::Kind::Keep) moved += edit.count;
    }
    if (moved > kRebuildAbove) {
        Rebuild(list_.Entries());
        return;
    }

    // One look in the list for every row that is new or whose notes changed.
    std::vector<CListBox::EntryId> needed;
    std::size_t row = 0;
    for (const RowEdit& edit : edits) {
        if (edit.kind == RowEdit::Kind::Remove) {
            row += edit.count;
            continue;
        }
        for (std::size_t k = 0; k < edit.count; ++k) {
            const CListBox::RowKey& key = wanted[edit.from + k];
            if (edit.kind == RowEdit::Kind::Insert || entries_[row + k].failures != key.failures) needed.push_back(key.id);
        }
        if (edit.kind == RowEdit::Kind::Keep) row += edit.count;
    }
    std::vector<CListBox::Entry> fetched = list_.EntriesWith(needed);
    auto next = fetched.begin();
    // `fetched` follows `needed`, which follows the rows; an entry removed since
    // the keys were read is missing, and its removal has asked for another refresh.
    const auto take = [&](CListBox::EntryId id) -> std::optional<CListBox::Entry> {
        if (next == fetched.end() || next->id != id) return std::nullopt;
        return std::move(*next++);
    };

    std::optional<RedrawOff> redrawOff;
    std::size_t at = 0;
    for (const RowEdit& edit : edits) {
        switch (edit.kind) {
            case RowEdit::Kind::Remove:
                if (!redrawOff) redrawOff.emplace(control());
                for (std::size_t k = 0; k < edit.count; ++k) ::SendMessageW(control(), LB_DELETESTRING, at, 0);
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                               entries_.begin() + static_cast<std::ptrdiff_t>(at + edit.count));
                break;
            case RowEdit::Kind::Insert: {
                std::vector<CListBox::Entry> rows;
                for (std::size_t k = 0; k < edit.count; ++k) {
                    if (auto entry = take(wanted[edit.from + k].id)) rows.push_back(std::move(*entry));
                }
                if (rows.empty()) break;
                if (!redrawOff) redrawOff.emplace(control());
                const std::size_t count = rows.size();
                InsertRows(at, std::move(rows));
                at += count;
                break;
            }
            case RowEdit::Kind::Keep:
                for (std::size_t k = 0; k < edit.count; ++k, ++at) {
                    if (entries_[at].failures == wanted[edit.from + k].failures) continue;
                    if (auto entry = take(entries_[at].id)) {
                        entries_[at] = std::move(*entry);
                        if (!redrawOff) RedrawRow(at);
                    }
                }
                break;
        }
    }
}

void ListBoxView::InsertRows(std::size_t row, std::vector<CListBox::Entry> entries) {
    for (std::size_t k = 0; k < entries.size(); ++k) {
        ::SendMessageW(control(), LB_INSERTSTRING, row + k, reinterpret_cast<LPARAM>(entries[k].text.c_str()));
    }
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(row), std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
}

void ListBoxView::Rebuild(std::vector<CListBox::Entry> entries) {
    // The user's place: the selected entry and the entry at the top.
    const auto idAt = [this](LRESULT row) -> CListBox::EntryId {
        const CListBox::Entry* entry = row >= 0 ? EntryAt(static_cast<int>(row)) : nullptr;
        return entry != nullptr ? entry->id : 0;
    };
    const CListBox::EntryId selected = idAt(::SendMessageW(control(), LB_GETCURSEL, 0, 0));
    const LRESULT oldTop = ::SendMessageW(control(), LB_GETTOPINDEX, 0, 0);
    const CListBox::EntryId top = idAt(oldTop);

    const RedrawOff redrawOff(control());
    ::SendMessageW(control(), LB_RESETCONTENT, 0, 0);
    std::size_t characters = 0;
    for (const auto& entry : entries) characters += entry.text.size() + 1;
    ::SendMessageW(control(), LB_INITSTORAGE, entries.size(), characters * sizeof(wchar_t));
    entries_.clear();
    InsertRows(0, std::move(entries));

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
