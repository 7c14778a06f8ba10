#include "support/os_helpers.h"

#include <windows.h>

namespace testing_support {

PassHold::PassHold(const std::filesystem::path& path) {
    const HANDLE h = ::CreateFileW((L"\\\\?\\" + std::filesystem::absolute(path).native()).c_str(), GENERIC_WRITE, 0,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    held_ = h != INVALID_HANDLE_VALUE;
    if (held_) handle_ = reinterpret_cast<std::intptr_t>(h);
}

PassHold::~PassHold() {
    if (held_) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool IsHidden(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW((L"\\\\?\\" + std::filesystem::absolute(path).native()).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
}

}  // namespace testing_support
