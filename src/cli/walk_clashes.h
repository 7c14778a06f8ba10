#pragma once
// What -r must not do with the files it found under a folder: write one
// over another the file system takes it for (a.txt beside a.txt.z8x, or
// A.TXT.Z8X on a folder that ignores letter case), or take up again what
// this run already did or wrote (-r E E).

#include <filesystem>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/file_identity.h"

class RunFiles {
public:
    // A file this run took up, or wrote (once it has its name, which in a
    // batch comes later than its pass), by identity.
    void Note(const std::filesystem::path& path);
    bool Handled(const std::filesystem::path& path) const;

private:
    std::unordered_set<z8x::platform::FileId, z8x::platform::FileIdHash> handled_;
};

// For each of `files`, whether it clashes with another of them: its
// destination (as `destinationOf` gives it; none for a file that has none)
// is, on disk, that other file, or the other's destination is this file.
std::vector<bool> FindWalkClashes(
    const std::vector<std::filesystem::path>& files,
    const std::function<std::optional<std::filesystem::path>(const std::filesystem::path&)>& destinationOf);
