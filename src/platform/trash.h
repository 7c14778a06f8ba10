#pragma once
// The desktop's trash: the freedesktop trash on Linux (as file managers keep
// it), the Recycle Bin on Windows. A file moved there can be brought back
// from the file manager.

#include <filesystem>
#include <system_error>

namespace z8x::platform {

// Moves `path` to the trash; a symbolic link, not what it leads to (on
// Windows, where the Recycle Bin would take what it leads to, the link is
// removed: it holds no data). operation_not_supported when no trash can take
// it there (a mount without a trash folder, a network or removable drive);
// no_such_file_or_directory when there is nothing at `path`.
std::error_code MoveToTrash(const std::filesystem::path& path) noexcept;

}  // namespace z8x::platform
