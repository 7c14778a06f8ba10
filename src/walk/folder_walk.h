#pragma once
// What lies under a folder, for the command line's -r and for folders the
// windows are given: the same rules for both.

#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

struct Found {
    enum class Kind {
        File,      // a regular file: to be done
        Link,      // a link, to a file or a folder: left out
        Unusable,  // a FIFO, socket, device, broken link or unreadable folder: `why`
    };
    std::filesystem::path path;
    Kind kind = Kind::File;
    std::error_code why;  // for Unusable
};

// Told of each entry in turn; false stops the walk.
using FoundSink = std::function<bool(Found&&)>;

// Everything under `folder`, depth first with the names of each folder in
// byte order. Links are not followed, so nothing is done twice; pending files
// a killed pass left behind are passed over. False when `sink` stopped it.
bool WalkUnder(const std::filesystem::path& folder, const FoundSink& sink);

// The whole walk, listed in full before any is written so that a run never
// takes up its own output.
std::vector<Found> FindUnder(const std::filesystem::path& folder);

// Whether `path` is a folder, or a link to one, to walk.
bool IsFolderToWalk(const std::filesystem::path& path) noexcept;
