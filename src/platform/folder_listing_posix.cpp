#include "platform/folder_listing.h"

#include <new>

namespace z8x::platform {

namespace fs = std::filesystem;

namespace {

// A link to something that is there is a Link; one that leads nowhere says why.
FolderEntry Link(const fs::directory_entry& entry) {
    std::error_code ec;
    const fs::file_status status = fs::status(entry.path(), ec);
    if (!ec && !fs::exists(status)) ec = std::make_error_code(std::errc::no_such_file_or_directory);
    if (ec) return {entry.path().native(), FolderEntry::Kind::Unusable, ec};
    return {entry.path().native(), FolderEntry::Kind::Link, {}};
}

// The entry's type as the folder's listing gave it: no look at the file
// itself, which over many small files costs as much as the pass, unless the
// file system's listing does not say.
fs::file_type ListedType(const fs::directory_entry& entry, std::error_code& ec) {
    if (entry.is_symlink(ec)) return fs::file_type::symlink;
    if (ec) return fs::file_type::none;
    if (entry.is_directory(ec)) return fs::file_type::directory;
    if (ec) return fs::file_type::none;
    if (entry.is_regular_file(ec)) return fs::file_type::regular;
    return ec ? fs::file_type::none : fs::file_type::unknown;
}

FolderEntry Describe(const fs::directory_entry& entry) {
    std::error_code ec;
    const fs::file_type type = ListedType(entry, ec);
    if (ec) return {entry.path().native(), FolderEntry::Kind::Unusable, ec};
    switch (type) {
        case fs::file_type::symlink: return Link(entry);
        case fs::file_type::directory: return {entry.path().native(), FolderEntry::Kind::Folder, {}};
        case fs::file_type::regular: return {entry.path().native(), FolderEntry::Kind::File, {}};
        default: return {entry.path().native(), FolderEntry::Kind::Special, {}};
    }
}

}  // namespace

std::error_code ListFolder(const fs::path& folder, std::vector<FolderEntry>& entries) noexcept {
    try {
        std::error_code ec;
        entries.clear();
        // Each entry described as it is met: a list of the directory entries
        // first held every name twice, each with a path's list of parts.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            entries.push_back(Describe(*it));
        }
        if (ec) entries.clear();
        return ec;
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

bool IsFolder(const fs::path& path) noexcept {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace z8x::platform
