#pragma once
// What -r finds under a folder.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "display_text.h"

// A file of the run, with the name its messages give it.
struct Target {
    std::string display;
    std::filesystem::path path;
};

struct Found {
    enum class Kind {
        File,      // a regular file: to be done
        Link,      // a link, to a file or a folder: left out with a note
        Unusable,  // a FIFO, socket, device, broken link or unreadable folder: a failure
    };
    Target target;
    Kind kind = Kind::File;
    std::error_code why;  // for Unusable
};

// Everything under `folder`, depth first with the names of each folder in byte
// order, listed in full before any is written so that the run never takes up
// its own output. Links are not followed, so nothing is done twice; pending
// files a killed run left behind are passed over.
std::vector<Found> FindUnder(const Target& folder);
