#pragma once
// The files -r finds under a folder.

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

// A file of the run, with the name its messages give it.
struct Target {
    std::string display;
    std::filesystem::path path;
};

using WalkFailure = std::function<void(const Target& folder, std::error_code ec)>;

// Regular files (and links to them) under `folder`, depth first with the names of
// each folder in byte order, listed in full before any is written so that the
// run never takes up its own output. Links to folders are not followed. A
// folder that cannot be read is handed to `failed` and skipped.
std::vector<Target> FilesUnder(const Target& folder, const WalkFailure& failed);
