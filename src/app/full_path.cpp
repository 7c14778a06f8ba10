#include "app/full_path.h"

#include <algorithm>
#include <system_error>

Text WithoutTrailingSeparators(Text path) {
    // Most paths end in a name: no need to parse them for their root.
    if (path.empty() || !IsPathSeparator(path.back())) return path;
    const std::size_t root = std::filesystem::path(path).root_path().native().size();
    const std::size_t keep = std::max<std::size_t>(root, 1);
    while (path.size() > keep && IsPathSeparator(path.back())) path.pop_back();
    return path;
}

Text FullPathOf(const std::filesystem::path& argument) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(argument, ec);
    return WithoutTrailingSeparators(ec ? argument.native() : full.native());
}
