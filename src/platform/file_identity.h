#pragma once
// Which file a name leads to, without opening it for reading or writing:
// two names of one file (a folder walked twice, a hard link, a name in
// another letter case on a folder that ignores case) give one identity.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/file.h"

namespace z8x::platform {

// The identity of what `path` names; a link is followed.
std::error_code IdentifyPath(const std::filesystem::path& path, FileId& id) noexcept;

struct FileIdHash {
    std::size_t operator()(const FileId& id) const noexcept {
        return std::hash<std::uint64_t>{}(id.index * 31 + id.device);
    }
};

}  // namespace z8x::platform
