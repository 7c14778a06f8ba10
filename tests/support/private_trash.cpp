#include "support/private_trash.h"

#include <cstdlib>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace testing_support {

namespace {

#ifndef _WIN32
// Made before main, so before anything reads XDG_DATA_HOME (GIO reads it
// once); removed when the process ends.
class PrivateDataHome {
public:
    PrivateDataHome() {
        std::string folder = (std::filesystem::temp_directory_path() / "z8x-data-home-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) return;
        root_ = folder;
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~PrivateDataHome() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    PrivateDataHome(const PrivateDataHome&) = delete;
    PrivateDataHome& operator=(const PrivateDataHome&) = delete;

private:
    std::filesystem::path root_;
};

const PrivateDataHome g_dataHome;
#endif

}  // namespace

std::filesystem::path TrashedFilesFolder() {
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home == nullptr) return {};
#ifdef _WIN32
    // Wine keeps the Recycle Bin in the Linux trash of XDG_DATA_HOME, which the
    // test command sets; Wine shows the Linux root as drive Z:.
    return std::filesystem::path(L"Z:\\") / std::filesystem::path(home).relative_path() / "Trash" / "files";
#else
    return std::filesystem::path(home) / "Trash" / "files";
#endif
}

}  // namespace testing_support
