#include "platform/file_identity.h"

#include "platform/windows_path.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>

namespace z8x::platform {

namespace {

struct HandleCloser {
    void operator()(HANDLE h) const noexcept { ::CloseHandle(h); }
};

std::error_code LastError() noexcept { return {static_cast<int>(::GetLastError()), std::system_category()}; }

}  // namespace

std::error_code IdentifyPath(const std::filesystem::path& path, FileId& id) noexcept {
    try {
        // Attributes only, shared with everyone: a pass's share-0 handle elsewhere is not disturbed.
        HANDLE raw = ::CreateFileW(ExtendedPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (raw == INVALID_HANDLE_VALUE) return LastError();
        const std::unique_ptr<void, HandleCloser> handle(raw);
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(raw, &info)) return LastError();
        id.device = info.dwVolumeSerialNumber;
        id.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        return {};
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

}  // namespace z8x::platform
