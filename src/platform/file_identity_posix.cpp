#include "platform/file_identity.h"

#include <sys/stat.h>

#include <cerrno>

namespace z8x::platform {

std::error_code IdentifyPath(const std::filesystem::path& path, FileId& id) noexcept {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {errno, std::generic_category()};
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.index = static_cast<std::uint64_t>(st.st_ino);
    return {};
}

}  // namespace z8x::platform
