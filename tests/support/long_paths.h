#pragma once
// Folders deeper than the 260 characters plain Windows paths allow, made and
// looked at through the extended form (\\?\), without the code under test.
// Windows only.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

#ifdef _WIN32
// `path` (full, plain, with backslashes) in the extended form.
std::filesystem::path Extended(const std::filesystem::path& path);

// A chain of folders under `base` whose innermost folder's full path is longer
// than `length` characters; removed with everything in it by the destructor.
class DeepFolder {
public:
    // `base`: a full path.
    DeepFolder(const std::filesystem::path& base, std::size_t length);
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;
    ~DeepFolder();

    // The innermost folder, plain and full.
    const std::filesystem::path& path() const { return deepest_; }
    // The same, relative to `base`.
    const std::filesystem::path& relative() const { return relative_; }

private:
    std::filesystem::path top_;
    std::filesystem::path deepest_;
    std::filesystem::path relative_;
};

// The names in `folder` (plain, of any length), sorted, as UTF-8.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);
#endif

}  // namespace testing_support
