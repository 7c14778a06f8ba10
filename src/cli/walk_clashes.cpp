#include "walk_clashes.h"

#include <unordered_map>

namespace {

using z8x::platform::FileId;

std::optional<FileId> IdentityOf(const std::filesystem::path& path) {
    FileId id;
    if (z8x::platform::IdentifyPath(path, id)) return std::nullopt;
    return id;
}

}  // namespace

void RunFiles::Note(const std::filesystem::path& path) {
    if (const auto id = IdentityOf(path)) handled_.insert(*id);
}

bool RunFiles::Handled(const std::filesystem::path& path) const {
    // Nothing noted, nothing to look up: a run's first walk looks at no file twice.
    if (handled_.empty()) return false;
    const auto id = IdentityOf(path);
    return id && handled_.count(*id) != 0;
}

std::vector<bool> FindWalkClashes(
    const std::vector<std::filesystem::path>& files,
    const std::function<std::optional<std::filesystem::path>(const std::filesystem::path&)>& destinationOf) {
    std::unordered_map<FileId, std::size_t, z8x::platform::FileIdHash> byIdentity;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (const auto id = IdentityOf(files[i])) byIdentity.emplace(*id, i);
    }
    std::vector<bool> clashes(files.size(), false);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto destination = destinationOf(files[i]);
        if (!destination) continue;
        const auto overwritten = IdentityOf(*destination);
        if (!overwritten) continue;
        const auto other = byIdentity.find(*overwritten);
        if (other == byIdentity.end() || other->second == i) continue;
        clashes[i] = true;
        clashes[other->second] = true;
    }
    return clashes;
}
