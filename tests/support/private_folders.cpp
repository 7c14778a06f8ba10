#include "support/private_folders.h"

#include <cstdlib>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace testing_support {

namespace {

#ifndef _WIN32
// Made before main, so before anything reads the variable (GIO reads
// XDG_DATA_HOME once); removed when the process ends. Private (0700), as a
// desktop session's folders are.
class PrivateFolder {
public:
    explicit PrivateFolder(const char* variable) {
        std::string folder = (std::filesystem::temp_directory_path() / "z8x-session-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) return;
        root_ = folder;
        ::setenv(variable, folder.c_str(), 1);
    }
    ~PrivateFolder() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

private:
    std::filesystem::path root_;
};

const PrivateFolder g_dataHome("XDG_DATA_HOME");
const PrivateFolder g_runtimeFolder("XDG_RUNTIME_DIR");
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
