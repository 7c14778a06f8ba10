#include "controls/compact_text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

struct FolderTable::Folder {
    Text text;
    std::size_t uses = 0;
    FolderTable* table = nullptr;
};

FolderTable::FolderTable() = default;
FolderTable::~FolderTable() = default;

FolderTable::Folder* FolderTable::Use(TextView folder) {
    if (const auto found = folders_.find(folder); found != folders_.end()) {
        ++found->second->uses;
        return found->second.get();
    }
    auto made = std::make_unique<Folder>(Folder{Text(folder), 1, this});
    Folder* const kept = made.get();
    folders_.emplace(TextView(kept->text), std::move(made));
    return kept;
}

void FolderTable::Release(Folder* folder) {
    if (--folder->uses != 0) return;
    // By its place: the key is a view of the folder that goes with it.
    folders_.erase(folders_.find(TextView(folder->text)));
}

CompactText::CompactText(TextView text, FolderTable& folders) {
    const auto last = std::find_if(text.rbegin(), text.rend(), IsPathSeparator);
    const std::size_t folderSize = static_cast<std::size_t>(text.rend() - last);
    const TextView name = text.substr(folderSize);
    if (name.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("CompactText");
    const auto length = static_cast<std::uint32_t>(name.size());
    block_ = std::make_unique_for_overwrite<Unit[]>(kFolderUnits + kLengthUnits + name.size());
    FolderTable::Folder* const folder = folderSize == 0 ? nullptr : folders.Use(text.substr(0, folderSize));
    std::memcpy(block_.get(), &folder, sizeof folder);
    std::memcpy(block_.get() + kFolderUnits, &length, sizeof length);
    std::copy(name.begin(), name.end(), block_.get() + kFolderUnits + kLengthUnits);
}

CompactText& CompactText::operator=(CompactText&& other) noexcept {
    if (this != &other) {
        Release();
        block_ = std::move(other.block_);
    }
    return *this;
}

CompactText::~CompactText() { Release(); }

void CompactText::Release() noexcept {
    if (!block_) return;
    if (FolderTable::Folder* const folder = FolderOf()) folder->table->Release(folder);
    block_.reset();
}

FolderTable::Folder* CompactText::FolderOf() const {
    FolderTable::Folder* folder = nullptr;
    std::memcpy(&folder, block_.get(), sizeof folder);
    return folder;
}

CompactText::Parts CompactText::View() const {
    if (!block_) return {};
    std::uint32_t length = 0;
    std::memcpy(&length, block_.get() + kFolderUnits, sizeof length);
    const FolderTable::Folder* const folder = FolderOf();
    return {folder ? TextView(folder->text) : TextView(), TextView(block_.get() + kFolderUnits + kLengthUnits, length)};
}

Text CompactText::ToText() const {
    const Parts parts = View();
    Text text;
    text.reserve(parts.size());
    text.append(parts.folder);
    text.append(parts.name);
    return text;
}
