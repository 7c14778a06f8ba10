#include "folder_walk.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/file.h"

namespace fs = std::filesystem;

namespace {

// A link to something that is there is a Link; one that leads nowhere says why.
Found Link(const fs::directory_entry& entry, Target target) {
    std::error_code ec;
    const fs::file_status status = fs::status(entry.path(), ec);
    if (!ec && !fs::exists(status)) ec = std::make_error_code(std::errc::no_such_file_or_directory);
    if (ec) return {std::move(target), Found::Kind::Unusable, ec};
    return {std::move(target), Found::Kind::Link, {}};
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

void Walk(const Target& folder, std::vector<Found>& found) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder.path, ec), end; !ec && it != end; it.increment(ec)) {
        entries.push_back(*it);
    }
    if (ec) {
        found.push_back({folder, Found::Kind::Unusable, ec});
        return;
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename().native() < b.path().filename().native(); });
    for (const auto& entry : entries) {
        Target target{DisplayName(entry.path()), entry.path()};
        std::error_code statusError;
        const fs::file_type type = ListedType(entry, statusError);
        if (statusError) {
            found.push_back({std::move(target), Found::Kind::Unusable, statusError});
        } else if (type == fs::file_type::symlink) {
            found.push_back(Link(entry, std::move(target)));
        } else if (type == fs::file_type::directory) {
            Walk(target, found);
        } else if (type == fs::file_type::regular) {
            if (!z8x::platform::IsPendingFileName(entry.path())) found.push_back({std::move(target), Found::Kind::File, {}});
        } else {
            found.push_back({std::move(target), Found::Kind::Unusable,
                             make_error_code(z8x::platform::FileError::NotRegularFile)});
        }
    }
}

}  // namespace

std::vector<Found> FindUnder(const Target& folder) {
    std::vector<Found> found;
    Walk(folder, found);
    return found;
}
