#include "controls/file_queue.h"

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
constexpr auto Unsigned(Text::value_type c) { return static_cast<std::make_unsigned_t<Text::value_type>>(c); }
constexpr auto Ordinal(Text::value_type c) { return Unsigned(FoldAscii(c)); }

std::strong_ordering FoldedOrder(const CompactText::Parts& a, const CompactText::Parts& b) {
    return CompareTexts(a, b, [](auto x, auto y) { return Ordinal(x) <=> Ordinal(y); });
}
std::strong_ordering ExactOrder(const CompactText::Parts& a, const CompactText::Parts& b) {
    return CompareTexts(a, b, [](auto x, auto y) { return Unsigned(x) <=> Unsigned(y); });
}
CompactText::Parts Whole(TextView text) { return {{}, text}; }

}  // namespace

bool ListOrderLess(const Text& a, const Text& b) {
    const auto folded = FoldedOrder(Whole(a), Whole(b));
    if (std::is_neq(folded)) return std::is_lt(folded);
    return a < b;
}

bool FileQueue::KeyOrder::operator()(const Key& a, const Key& b) const {
    const CompactText::Parts x = a.text.View();
    const CompactText::Parts y = b.text.View();
    const auto folded = FoldedOrder(x, y);
    if (std::is_neq(folded)) return std::is_lt(folded);
    const auto exact = ExactOrder(x, y);
    if (std::is_neq(exact)) return std::is_lt(exact);
    return a.id < b.id;
}

void FileQueue::Watch(QueueWatcher* watcher) {
    std::lock_guard lock(mutex_);
    watcher_ = watcher;
    if (watcher_) watcher_->Lost(revision_);
}

void FileQueue::Settle() const {
    QueueWatcher* watcher = nullptr;
    {
        std::lock_guard lock(mutex_);
        watcher = watcher_;
    }
    if (watcher) watcher->Settled();
}

void FileQueue::Touch() { Settle(); }

QueueEntry FileQueue::EntryOf(Tree::const_iterator at) const {
    const std::uint32_t reason = at->second.reason;
    return QueueEntry{at->first.id, at->first.text.ToText(), at->second.failures,
                      reason == 0 ? Text() : reasons_[reason - 1]};
}

std::uint32_t FileQueue::ReasonLocked(const Text& reason) {
    const auto index = static_cast<std::size_t>(std::find(reasons_.begin(), reasons_.end(), reason) - reasons_.begin());
    if (index == reasons_.size()) reasons_.push_back(reason);
    return static_cast<std::uint32_t>(index + 1);
}

FileQueue::Tree::iterator FileQueue::InsertLocked(TextView text) {
    // A new identity is the largest: after equal texts, so a path dropped
    // twice keeps its drop order.
    const auto at = entries_.insert({Key{CompactText(text, folders_), nextId_}, Notes{}}).first;
    byId_.Append(nextId_++, Tree::handle_of(at));
    return at;
}

std::size_t FileQueue::TellLocked(RowChange::Kind kind, Tree::const_iterator at) {
    // Counted up from the entry's node: no text is compared.
    const std::size_t index = entries_.order_of(at);
    ++revision_;
    if (watcher_) watcher_->Changed(RowChange{kind, index, RowKey{at->first.id, at->second.failures}}, revision_);
    return index;
}

void FileQueue::LoseLocked() {
    ++revision_;
    if (watcher_) watcher_->Lost(revision_);
}

void FileQueue::EraseLocked(Tree::iterator at) {
    TellLocked(RowChange::Kind::Remove, at);
    inHand_.Removed(at->first.id);
    if (at->second.failures > 0) --failing_;
    byId_.Erase(at->first.id);
    entries_.erase(at);
}

std::size_t FileQueue::Add(const Text& text) {
    std::size_t index = 0;
    {
        std::lock_guard lock(mutex_);
        index = TellLocked(RowChange::Kind::Insert, InsertLocked(text));
    }
    Settle();
    return index;
}

void FileQueue::AddMany(std::vector<Text> texts) {
    if (texts.empty()) return;
    {
        std::lock_guard lock(mutex_);
        byId_.Reserve(texts.size());
        // Each text freed once its entry holds it: the block the next entry
        // takes is the one just freed, and the list is not held twice over.
        const bool tellEach = !watcher_ || texts.size() <= watcher_->TellsAtMost();
        for (Text& text : texts) {
            const auto at = InsertLocked(text);
            Text().swap(text);
            if (tellEach) TellLocked(RowChange::Kind::Insert, at);
        }
        if (!tellEach) LoseLocked();
    }
    Settle();
}

std::size_t FileQueue::Count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::optional<QueueEntry> FileQueue::At(std::size_t index) const {
    std::lock_guard lock(mutex_);
    if (index >= entries_.size()) return std::nullopt;
    return EntryOf(entries_.find_by_order(index));
}

std::optional<std::size_t> FileQueue::RemoveAt(std::size_t index) {
    std::size_t left = 0;
    {
        std::lock_guard lock(mutex_);
        if (index >= entries_.size()) return std::nullopt;
        EraseLocked(entries_.find_by_order(index));
        left = entries_.size();
    }
    Settle();
    return left;
}

bool FileQueue::Remove(EntryId id) {
    {
        std::lock_guard lock(mutex_);
        const auto found = byId_.Find(id);
        if (!found) return false;
        EraseLocked(entries_.at(found));
    }
    Settle();
    return true;
}

void FileQueue::Clear() {
    {
        std::lock_guard lock(mutex_);
        if (const auto held = inHand_.Held()) inHand_.Removed(*held);
        entries_.clear();
        byId_.Clear();
        reasons_.clear();
        failing_ = 0;
        LoseLocked();
    }
    Settle();
}

std::vector<Text> FileQueue::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<Text> texts;
    texts.reserve(entries_.size());
    for (const auto& [key, notes] : entries_) texts.push_back(key.text.ToText());
    return texts;
}

std::vector<Text> FileQueue::TextsLike(const Text& text) const {
    std::lock_guard lock(mutex_);
    // The queue's order puts texts equal but for case next to each other, the
    // one in capitals first.
    Text first = text;
    for (auto& c : first) {
        if (c >= 'a' && c <= 'z') c = static_cast<Text::value_type>(c - 'a' + 'A');
    }
    std::vector<Text> like;
    for (auto at = entries_.lower_bound(Key{CompactText(first, folders_), 0});
         at != entries_.end() && std::is_eq(FoldedOrder(at->first.text.View(), Whole(text))); ++at) {
        like.push_back(at->first.text.ToText());
    }
    return like;
}

std::vector<QueueEntry> FileQueue::Entries() const {
    std::lock_guard lock(mutex_);
    std::vector<QueueEntry> entries;
    entries.reserve(entries_.size());
    for (auto at = entries_.begin(); at != entries_.end(); ++at) entries.push_back(EntryOf(at));
    return entries;
}

FileQueue::Keyed FileQueue::Keys() const {
    std::lock_guard lock(mutex_);
    Keyed keyed{revision_, {}};
    keyed.keys.reserve(entries_.size());
    for (const auto& [key, notes] : entries_) keyed.keys.push_back(RowKey{key.id, notes.failures});
    return keyed;
}

std::vector<QueueEntry> FileQueue::EntriesWith(const std::vector<EntryId>& ids) const {
    std::lock_guard lock(mutex_);
    std::vector<QueueEntry> entries;
    entries.reserve(ids.size());
    for (const EntryId id : ids) {
        if (const auto found = byId_.Find(id)) entries.push_back(EntryOf(entries_.at(found)));
    }
    return entries;
}

std::optional<QueueEntry> FileQueue::EntryWith(EntryId id) const {
    std::lock_guard lock(mutex_);
    const auto found = byId_.Find(id);
    if (!found) return std::nullopt;
    return EntryOf(entries_.at(found));
}

bool FileQueue::NoteFailure(EntryId id, const Text& reason) {
    {
        std::lock_guard lock(mutex_);
        const auto found = byId_.Find(id);
        if (!found) return false;
        const auto at = entries_.at(found);
        Notes& notes = at->second;
        if (notes.failures++ == 0) ++failing_;
        notes.reason = ReasonLocked(reason);
        TellLocked(RowChange::Kind::Notes, at);
    }
    Settle();
    return true;
}

std::size_t FileQueue::FailingCount() const {
    std::lock_guard lock(mutex_);
    return failing_;
}

void FileQueue::HoldInHand(EntryId id, std::stop_source stop) {
    std::lock_guard lock(mutex_);
    inHand_.Hold(id, std::move(stop));
}

bool FileQueue::ReleaseInHand() {
    std::lock_guard lock(mutex_);
    return inHand_.Release();
}

void FileQueue::StopInHand() {
    std::lock_guard lock(mutex_);
    inHand_.Stop();
}

std::optional<EntryId> FileQueue::InHand() const {
    std::lock_guard lock(mutex_);
    return inHand_.Held();
}
