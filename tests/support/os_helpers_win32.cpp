#include "support/os_helpers.h"

#include <windows.h>

namespace testing_support {

bool IsHidden(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW((L"\\\\?\\" + std::filesystem::absolute(path).native()).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
}

}  // namespace testing_support
