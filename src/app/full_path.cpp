#include "app/full_path.h"

#include <algorithm>
#include <system_error>

namespace {

bool IsSeparator(Text::value_type c) {
    if constexpr (sizeof(Text::value_type) == 1) {
        return c == '/';
    } else {
        return c == L'/' || c == L'\\';
    }
}

}  // namespace

Text WithoutTrailingSeparators(Text path) {
    // Most paths end in a name: no need to parse them for their root.
    if (path.empty() || !IsSeparator(path.back())) return path;
    const std::size_t root = std::filesystem::path(path).root_path().native().size();
    const std::size_t keep = std::max<std::size_t>(root, 1);
    while (path.size() > keep && IsSeparator(path.back())) path.pop_back();
    return path;
}

Text FullPathOf(const std::filesystem::path& argument) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(argument, ec);
    return WithoutTrailingSeparators(ec ? argument.native() : full.native());
}
