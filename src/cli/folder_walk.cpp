#include "folder_walk.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/file.h"
#include "platform/folder_listing.h"

namespace fs = std::filesystem;

namespace {

using z8x::platform::FolderEntry;

void Walk(const Target& folder, std::vector<Found>& found) {
    std::vector<FolderEntry> entries;
    if (auto ec = z8x::platform::ListFolder(folder.path, entries)) {
        found.push_back({folder, Found::Kind::Unusable, ec});
        return;
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path.filename().native() < b.path.filename().native(); });
    for (const FolderEntry& entry : entries) {
        Target target{DisplayName(entry.path), entry.path};
        switch (entry.kind) {
            case FolderEntry::Kind::Unusable:
                found.push_back({std::move(target), Found::Kind::Unusable, entry.why});
                break;
            case FolderEntry::Kind::Link: found.push_back({std::move(target), Found::Kind::Link, {}}); break;
            case FolderEntry::Kind::Folder: Walk(target, found); break;
            case FolderEntry::Kind::File:
                if (!z8x::platform::IsPendingFileName(entry.path)) {
                    found.push_back({std::move(target), Found::Kind::File, {}});
                }
                break;
            case FolderEntry::Kind::Special:
                found.push_back({std::move(target), Found::Kind::Unusable,
                                 make_error_code(z8x::platform::FileError::NotRegularFile)});
                break;
        }
    }
}

}  // namespace

std::vector<Found> FindUnder(const Target& folder) {
    std::vector<Found> found;
    Walk(folder, found);
    return found;
}
