#include "folder_walk.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

void Walk(const Target& folder, const WalkFailure& failed, std::vector<Target>& files) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder.path, ec), end; !ec && it != end; it.increment(ec)) {
        entries.push_back(*it);
    }
    if (ec) {
        failed(folder, ec);
        return;
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename().native() < b.path().filename().native(); });
    for (const auto& entry : entries) {
        const Target target{entry.path().string(), entry.path()};
        std::error_code statusError;
        if (entry.is_symlink(statusError)) {
            if (entry.is_regular_file(statusError)) files.push_back(target);
        } else if (entry.is_directory(statusError)) {
            Walk(target, failed, files);
        } else if (entry.is_regular_file(statusError)) {
            files.push_back(target);
        }
    }
}

}  // namespace

std::vector<Target> FilesUnder(const Target& folder, const WalkFailure& failed) {
    std::vector<Target> files;
    Walk(folder, failed, files);
    return files;
}
