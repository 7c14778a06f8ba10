#pragma once
// One folder's names, each with what it is, as its listing tells it: on
// Windows read with FindFirstFileExW through the extended path, so folders of
// any depth are listed.

#include <filesystem>
#include <system_error>
#include <vector>

namespace z8x::platform {

struct FolderEntry {
    enum class Kind {
        File,
        Folder,
        Link,      // a link (or a junction) to something that is there
        Special,   // a FIFO, socket or device
        Unusable,  // a link that leads nowhere, or an entry that could not be looked at: `why`
    };
    // The folder as given, joined with the entry's name. A string, not a
    // path: a path keeps a list of its parts on the heap too, which over a
    // folder of 100,000 files cost tens of megabytes while it was listed.
    std::filesystem::path::string_type path;
    Kind kind = Kind::File;
    std::error_code why;
};

// The entries of `folder`, without "." and "..", in the order the system
// gives them. An error when the folder itself cannot be read.
std::error_code ListFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& entries) noexcept;

// Whether `path` is a folder, or a link to one, to be listed.
bool IsFolder(const std::filesystem::path& path) noexcept;

}  // namespace z8x::platform
