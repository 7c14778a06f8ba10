#pragma once
// A path as the queue keeps it: its folder, shared by every entry in that
// folder, and its own name, in one heap block behind a pointer. A Text per
// entry (std::basic_string: 32 bytes, half of them room for texts of up to 15
// units that paths outgrow, plus a block holding the whole path) cost 100,000
// files of one folder that folder's path 100,000 times over. A folder kept
// for one entry alone costs its record in the table (about 100 bytes) more
// than the path in the entry would; from two entries on, sharing it pays.
//
// Not thread-safe: the queue's lock guards its texts and their folders alike.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "text/text.h"

using TextView = std::basic_string_view<Text::value_type>;

// The folders of the texts made with it, each kept once while a text uses it.
// Must outlive those texts.
class FolderTable {
public:
    FolderTable();
    ~FolderTable();
    FolderTable(const FolderTable&) = delete;
    FolderTable& operator=(const FolderTable&) = delete;

    // Folders in use now.
    std::size_t Count() const { return folders_.size(); }

    struct Folder;

private:
    friend class CompactText;
    Folder* Use(TextView folder);
    void Release(Folder* folder);

    // Keyed by a view of the folder's own text, which stays where it is.
    std::unordered_map<TextView, std::unique_ptr<Folder>> folders_;
};

class CompactText {
public:
    // A text in two parts that read as one: its folder (up to and with the
    // last separator; empty where there is none) and its name.
    struct Parts {
        TextView folder;
        TextView name;
        std::size_t size() const { return folder.size() + name.size(); }
        Text::value_type operator[](std::size_t at) const {
            return at < folder.size() ? folder[at] : name[at - folder.size()];
        }
    };

    // Throws std::length_error for a name of 2^32 units or more.
    CompactText(TextView text, FolderTable& folders);
    CompactText(CompactText&& other) noexcept = default;
    CompactText& operator=(CompactText&& other) noexcept;
    ~CompactText();

    Parts View() const;
    Text ToText() const;

private:
    using Unit = Text::value_type;
    // Units the folder's pointer and the name's length take at the block's start.
    static constexpr std::size_t kFolderUnits = (sizeof(FolderTable::Folder*) + sizeof(Unit) - 1) / sizeof(Unit);
    static constexpr std::size_t kLengthUnits = (sizeof(std::uint32_t) + sizeof(Unit) - 1) / sizeof(Unit);

    FolderTable::Folder* FolderOf() const;
    void Release() noexcept;

    std::unique_ptr<Unit[]> block_;  // null once moved from
};

// Two texts compared unit by unit as `order` compares units, then by length.
template <class UnitOrder>
std::strong_ordering CompareTexts(const CompactText::Parts& a, const CompactText::Parts& b, UnitOrder order) {
    std::size_t at = 0;
    // Texts of one folder differ only in their names.
    if (a.folder.data() == b.folder.data() && a.folder.size() == b.folder.size()) at = a.folder.size();
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (; at < common; ++at) {
        if (const auto unit = order(a[at], b[at]); unit != 0) return unit;
    }
    return a.size() <=> b.size();
}
