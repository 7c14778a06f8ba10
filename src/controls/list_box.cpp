#include "controls/list_box.h"

#include <algorithm>
#include <compare>
#include <string>
#include <type_traits>
#include <utility>

namespace {

// Enough for the frames a busy run fits between two refreshes of a view;
// a view further behind rebuilds its rows from Keys.
constexpr std::size_t kChangesKept = 8192;

constexpr auto FoldAscii(Text::value_type c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<Text::value_type>(c - 'A' + 'a') : c;
}

// The native unit type may be signed (char on POSIX): compare as unsigned so
// UTF-8 sorts in code-point order.
constexpr auto Ordinal(Text::value_type c) { return static_cast<std::make_unsigned_t<Text::value_type>>(FoldAscii(c)); }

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

bool CListBox::KeyOrder::operator()(const Key& a, const Key& b) const {
    const auto folded = FoldedOrder(a.text, b.text);
    if (folded != 0) return folded < 0;
    if (a.text != b.text) return a.text < b.text;
    return a.id < b.id;
}

CListBox::Entry CListBox::EntryOf(Tree::const_iterator at) const {
    const std::uint32_t reason = at->second.reason;
    return Entry{at->first.id, at->first.text, at->second.failures, reason == 0 ? Text() : reasons_[reason - 1]};
}

std::uint32_t CListBox::ReasonLocked(const Text& reason) {
    const auto index = static_cast<std::size_t>(std::find(reasons_.begin(), reasons_.end(), reason) - reasons_.begin());
    if (index == reasons_.size()) reasons_.push_back(reason);
    return static_cast<std::uint32_t>(index + 1);
}

CListBox::Tree::iterator CListBox::InsertLocked(const Text& text) {
    // A new identity is the largest: after equal texts, so a path dropped
    // twice keeps its drop order.
    const auto at = entries_.insert({Key{text, nextId_}, Notes{}}).first;
    byId_.emplace(nextId_++, at);
    return at;
}

void CListBox::LogLocked(RowChange::Kind kind, Tree::const_iterator at) {
    // Counted up from the entry's node: no text is compared.
    const std::size_t index = entries_.order_of(at);
    changes_.push_back(RowChange{kind, index, RowKey{at->first.id, at->second.failures}});
    ++version_;
    if (changes_.size() > kChangesKept) changes_.pop_front();
}

void CListBox::ForgetChangesLocked() {
    changes_.clear();
    ++version_;
}

void CListBox::EraseLocked(Tree::iterator at) {
    LogLocked(RowChange::Kind::Remove, at);
    ForgetLocked(at->first.id);
    if (at->second.failures > 0) --failing_;
    byId_.erase(at->first.id);
    entries_.erase(at);
}

int CListBox::AddString(const Text& text) {
    int index = 0;
    {
        std::lock_guard lock(stateMutex_);
        const auto at = InsertLocked(text);
        LogLocked(RowChange::Kind::Insert, at);
        index = static_cast<int>(changes_.back().index);
    }
    NotifyChanged();
    return index;
}

void CListBox::AddStrings(const std::vector<Text>& texts) {
    if (texts.empty()) return;
    {
        std::lock_guard lock(stateMutex_);
        if (texts.size() >= kChangesKept) {
            for (const Text& text : texts) InsertLocked(text);
            ForgetChangesLocked();
        } else {
            for (const Text& text : texts) LogLocked(RowChange::Kind::Insert, InsertLocked(text));
        }
    }
    NotifyChanged();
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
    return EntryOf(entries_.find_by_order(static_cast<std::size_t>(index)));
}

int CListBox::DeleteString(int index) {
    int left = -1;
    {
        std::lock_guard lock(stateMutex_);
        if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return -1;
        EraseLocked(entries_.find_by_order(static_cast<std::size_t>(index)));
        left = static_cast<int>(entries_.size());
    }
    NotifyChanged();
    return left;
}

bool CListBox::DeleteEntry(EntryId id) {
    {
        std::lock_guard lock(stateMutex_);
        const auto found = byId_.find(id);
        if (found == byId_.end()) return false;
        EraseLocked(found->second);
    }
    NotifyChanged();
    return true;
}

void CListBox::Invalidate(bool) { NotifyChanged(); }

std::vector<Text> CListBox::Snapshot() const {
    std::lock_guard lock(stateMutex_);
    std::vector<Text> texts;
    texts.reserve(entries_.size());
    for (const auto& [key, notes] : entries_) texts.push_back(key.text);
    return texts;
}

std::vector<Text> CListBox::TextsLike(const Text& text) const {
    std::lock_guard lock(stateMutex_);
    // The list's order puts texts equal but for case next to each other, the
    // one in capitals first.
    Text first = text;
    for (auto& c : first) {
        if (c >= 'a' && c <= 'z') c = static_cast<Text::value_type>(c - 'a' + 'A');
    }
    std::vector<Text> like;
    for (auto at = entries_.lower_bound(Key{first, 0}); at != entries_.end() && FoldedOrder(at->first.text, text) == 0;
         ++at) {
        like.push_back(at->first.text);
    }
    return like;
}

std::vector<CListBox::Entry> CListBox::Entries() const {
    std::lock_guard lock(stateMutex_);
    std::vector<Entry> entries;
    entries.reserve(entries_.size());
    for (auto at = entries_.begin(); at != entries_.end(); ++at) entries.push_back(EntryOf(at));
    return entries;
}

std::vector<CListBox::RowKey> CListBox::KeysLocked() const {
    std::vector<RowKey> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, notes] : entries_) keys.push_back(RowKey{key.id, notes.failures});
    return keys;
}

std::vector<CListBox::RowKey> CListBox::Keys() const {
    std::lock_guard lock(stateMutex_);
    return KeysLocked();
}

CListBox::RowsUpdate CListBox::RowsSince(std::uint64_t version) const {
    std::lock_guard lock(stateMutex_);
    RowsUpdate update;
    update.version = version_;
    const std::uint64_t oldest = version_ - changes_.size();
    if (version >= oldest && version <= version_) {
        update.changes.assign(changes_.begin() + static_cast<std::ptrdiff_t>(version - oldest), changes_.end());
        return update;
    }
    update.all = KeysLocked();
    return update;
}

std::vector<CListBox::Entry> CListBox::EntriesWith(const std::vector<EntryId>& ids) const {
    std::lock_guard lock(stateMutex_);
    std::vector<Entry> entries;
    entries.reserve(ids.size());
    for (const EntryId id : ids) {
        if (const auto found = byId_.find(id); found != byId_.end()) entries.push_back(EntryOf(found->second));
    }
    return entries;
}

std::optional<CListBox::Entry> CListBox::EntryWith(EntryId id) const {
    std::lock_guard lock(stateMutex_);
    const auto found = byId_.find(id);
    if (found == byId_.end()) return std::nullopt;
    return EntryOf(found->second);
}

void CListBox::ResetContent() {
    {
        std::lock_guard lock(stateMutex_);
        if (inHand_) ForgetLocked(*inHand_);
        entries_.clear();
        byId_.clear();
        reasons_.clear();
        failing_ = 0;
        ForgetChangesLocked();
    }
    NotifyChanged();
}

bool CListBox::NoteFailure(EntryId id, const Text& reason) {
    {
        std::lock_guard lock(stateMutex_);
        const auto found = byId_.find(id);
        if (found == byId_.end()) return false;
        Notes& notes = found->second->second;
        if (notes.failures++ == 0) ++failing_;
        notes.reason = ReasonLocked(reason);
        LogLocked(RowChange::Kind::Notes, found->second);
    }
    NotifyChanged();
    return true;
}

int CListBox::FailingCount() const {
    std::lock_guard lock(stateMutex_);
    return failing_;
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

std::optional<CListBox::EntryId> CListBox::InHand() const {
    std::lock_guard lock(stateMutex_);
    return inHand_;
}

void CListBox::ForgetLocked(EntryId id) {
    if (!inHand_ || *inHand_ != id) return;
    inHandRemoved_ = true;
    inHandStop_.request_stop();
}
