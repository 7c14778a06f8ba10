#include "walk/folder_walk.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/file.h"
#include "platform/folder_listing.h"

namespace {

using z8x::platform::FolderEntry;

bool Walk(const std::filesystem::path& folder, const FoundSink& sink) {
    std::vector<FolderEntry> entries;
    if (auto ec = z8x::platform::ListFolder(folder, entries)) return sink({folder, Found::Kind::Unusable, ec});
    // Every entry is the same folder joined with a name, so the whole strings
    // sort as the names do.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    for (FolderEntry& entry : entries) {
        bool goOn = true;
        switch (entry.kind) {
            case FolderEntry::Kind::Unusable:
                goOn = sink({std::move(entry.path), Found::Kind::Unusable, entry.why});
                break;
            case FolderEntry::Kind::Link: goOn = sink({std::move(entry.path), Found::Kind::Link, {}}); break;
            case FolderEntry::Kind::Folder: goOn = Walk(entry.path, sink); break;
            case FolderEntry::Kind::File:
                if (!z8x::platform::IsPendingFileName(entry.path)) {
                    goOn = sink({std::move(entry.path), Found::Kind::File, {}});
                }
                break;
            case FolderEntry::Kind::Special:
                goOn = sink({std::move(entry.path), Found::Kind::Unusable,
                             make_error_code(z8x::platform::FileError::NotRegularFile)});
                break;
        }
        if (!goOn) return false;
    }
    return true;
}

}  // namespace

bool WalkUnder(const std::filesystem::path& folder, const FoundSink& sink) { return Walk(folder, sink); }

std::vector<Found> FindUnder(const std::filesystem::path& folder) {
    std::vector<Found> found;
    WalkUnder(folder, [&found](Found&& one) {
        found.push_back(std::move(one));
        return true;
    });
    return found;
}

bool IsFolderToWalk(const std::filesystem::path& path) noexcept { return z8x::platform::IsFolder(path); }
