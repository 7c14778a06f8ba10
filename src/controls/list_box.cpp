#include "controls/list_box.h"

#include <algorithm>
#include <compare>
#include <string>
#include <type_traits>
#include <utility>

namespace {

constexpr auto FoldAscii(Text::value_type c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<Text::value_type>(c - 'A' + 'a') : c;
}

// The native unit type may be signed (char on POSIX): compare as unsigned so
// UTF-8 sorts in code-point order.
constexpr auto Ordinal(Text::value_type c) {
    return static_cast<std::make_unsigned_t<Text::value_type>>(FoldAscii(c));
}

std::strong_ordering FoldedOrder(const Text& a, const Text& b) {
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(),
                                                  [](auto x, auto y) { return Ordinal(x) <=> Ordinal(y); });
}

}  // namespace

bool ListOrderLess(const Text& a, const Text& b) {
    const auto folded = FoldedOrder(a, b);
    if (folded != 0) return folded < 0;
    return a < b;
}

int CListBox::AddString(const Text& text) {
    int index = 0;
    {
        std::lock_guard lock(stateMutex_);
        // After equal entries, so a path dropped twice keeps its drop order.
        const auto at = std::upper_bound(entries_.begin(), entries_.end(), text,
                                         [](const Text& t, const Entry& e) { return ListOrderLess(t, e.text); });
        index = static_cast<int>(at - entries_.begin());
        entries_.insert(at, Entry{nextId_++, text, 0, {}});
    }
    NotifyChanged();
    return index;
}

int CListBox::GetCount() const {
    std::lock_guard lock(stateMutex_);
    return static_cast<int>(entries_.size());
}

bool CListBox::GetText(int index, Text& text) const {
    auto entry = GetEntry(index);
    if (!entry) return false;
    text = std::move(entry->text);
    return true;
}

std::optional<CListBox::Entry> CListBox::GetEntry(int index) const {
    std::lock_guard lock(stateMutex_);
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return std::nullopt;
    return entries_[static_cast<std::size_t>(index)];
}

int CListBox::DeleteString(int index) {
    int left = -1;
    {
        std::lock_guard lock(stateMutex_);
        if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return -1;
        ForgetLocked(entries_[static_cast<std::size_t>(index)].id);
        entries_.erase(entries_.begin() + index);
        left = static_cast<int>(entries_.size());
    }
    NotifyChanged();
    return left;
}

bool CListBox::DeleteEntry(EntryId id) {
    {
        std::lock_guard lock(stateMutex_);
        const auto at = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (at == entries_.end()) return false;
        ForgetLocked(id);
        entries_.erase(at);
    }
    NotifyChanged();
    return true;
}

void CListBox::Invalidate(bool) { NotifyChanged(); }

std::vector<Text> CListBox::Snapshot() const {
    std::lock_guard lock(stateMutex_);
    std::vector<Text> texts;
    texts.reserve(entries_.size());
    for (const auto& e : entries_) texts.push_back(e.text);
    return texts;
}

std::vector<Text> CListBox::TextsLike(const Text& text) const {
    std::lock_guard lock(stateMutex_);
    // The list's order puts texts equal but for case next to each other.
    auto at = std::lower_bound(entries_.begin(), entries_.end(), text,
                               [](const Entry& e, const Text& t) { return FoldedOrder(e.text, t) < 0; });
    std::vector<Text> like;
    for (; at != entries_.end() && FoldedOrder(at->text, text) == 0; ++at) like.push_back(at->text);
    return like;
}

std::vector<CListBox::Entry> CListBox::Entries() const {
    std::lock_guard lock(stateMutex_);
    return entries_;
}

void CListBox::ResetContent() {
    {
        std::lock_guard lock(stateMutex_);
        if (inHand_) ForgetLocked(*inHand_);
        entries_.clear();
    }
    NotifyChanged();
}

bool CListBox::NoteFailure(EntryId id, const Text& reason) {
    {
        std::lock_guard lock(stateMutex_);
        const auto at = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (at == entries_.end()) return false;
        ++at->failures;
        at->reason = reason;
    }
    NotifyChanged();
    return true;
}

int CListBox::FailingCount() const {
    std::lock_guard lock(stateMutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.failures > 0; }));
}

void CListBox::HoldInHand(EntryId id, std::stop_source stop) {
    std::lock_guard lock(stateMutex_);
    inHand_ = id;
    inHandStop_ = std::move(stop);
    inHandRemoved_ = false;
}

bool CListBox::ReleaseInHand() {
    std::lock_guard lock(stateMutex_);
    inHand_.reset();
    inHandStop_ = std::stop_source(std::nostopstate);
    return std::exchange(inHandRemoved_, false);
}

void CListBox::StopInHand() {
    std::lock_guard lock(stateMutex_);
    if (inHand_) inHandStop_.request_stop();
}

void CListBox::ForgetLocked(EntryId id) {
    if (!inHand_ || *inHand_ != id) return;
    inHandRemoved_ = true;
    inHandStop_.request_stop();
}
