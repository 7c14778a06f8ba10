#include "platform/trash.h"

#include "platform/windows_path.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <optional>
#include <string>

namespace z8x::platform {

namespace {

// The 8.3 form of an existing path, or the path itself where there is none.
std::wstring ShortPath(const std::wstring& path) {
    std::wstring result(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetShortPathNameW(path.c_str(), result.data(), static_cast<DWORD>(result.size()));
        if (length == 0) return path;
        if (length < result.size()) {
            result.resize(length);
            return result;
        }
        result.resize(length);
    }
}

// Whether the name itself is a symbolic link: opened as the link, not what it leads to.
bool IsSymbolicLink(const std::wstring& path) {
    const HANDLE link = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (link == INVALID_HANDLE_VALUE) return false;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    const bool known = ::GetFileInformationByHandleEx(link, FileAttributeTagInfo, &tag, sizeof tag) != FALSE;
    ::CloseHandle(link);
    return known && (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           tag.ReparseTag == IO_REPARSE_TAG_SYMLINK;
}

constexpr const wchar_t* kBinSettings = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket";

// A DWORD the user's Recycle Bin settings hold under `key`, if any.
std::optional<DWORD> BinSetting(const std::wstring& key, const wchar_t* name) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

// The settings of the bin on the volume that holds `path`, else the ones for every volume.
std::optional<DWORD> BinSettingFor(const std::filesystem::path& path, const wchar_t* name) {
    std::wstring volume(MAX_PATH, L'\0');
    const std::wstring root = path.root_path().native();
    if (::GetVolumeNameForVolumeMountPointW(root.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) {
        // "\\?\Volume{GUID}\" -> "{GUID}"
        const auto open = volume.find(L'{');
        const auto close = volume.find(L'}');
        if (open != std::wstring::npos && close != std::wstring::npos && close > open) {
            const std::wstring key = std::wstring(kBinSettings) + L"\\Volume\\" + volume.substr(open, close - open + 1);
            if (auto value = BinSetting(key, name)) return value;
        }
    }
    return BinSetting(kBinSettings, name);
}

// False where the bin would not keep a file of `size` bytes but delete it for
// good: a bin turned off ("Don't move files to the Recycle Bin"), or one
// smaller than the file.
bool BinKeeps(const std::filesystem::path& path, std::uint64_t size) {
    if (BinSettingFor(path, L"NukeOnDelete").value_or(0) != 0) return false;
    if (const auto megabytes = BinSettingFor(path, L"MaxCapacity")) {
        return size <= static_cast<std::uint64_t>(*megabytes) * 1024 * 1024;
    }
    return true;
}

}  // namespace

// Only fixed drives have a Recycle Bin: on the others the shell would delete
// for good, without a word, what we asked it to keep.
std::error_code MoveToTrash(const std::filesystem::path& path) noexcept {
    try {
        const std::wstring extended = ExtendedPath(path);
        // The shell would take what a link leads to (Wine does): the link
        // itself goes, as it does on Linux, and what it led to stays. It
        // holds no data to get back.
        if (IsSymbolicLink(extended)) {
            if (::DeleteFileW(extended.c_str())) return {};
            return {static_cast<int>(::GetLastError()), std::system_category()};
        }
        WIN32_FILE_ATTRIBUTE_DATA attributes{};
        if (!::GetFileAttributesExW(extended.c_str(), GetFileExInfoStandard, &attributes)) {
            return std::make_error_code(std::errc::no_such_file_or_directory);
        }
        const std::uint64_t size = (static_cast<std::uint64_t>(attributes.nFileSizeHigh) << 32) |
                                   attributes.nFileSizeLow;
        // The shell takes neither the extended form nor a path of MAX_PATH or
        // more: a deep file goes by its short name, where the volume has them,
        // or has no way into the Recycle Bin and stays.
        std::filesystem::path full = PlainPath(extended);
        if (full.native().size() >= MAX_PATH) full = PlainPath(ShortPath(extended));
        if (full.native().size() >= MAX_PATH || ::GetDriveTypeW(full.root_path().c_str()) != DRIVE_FIXED ||
            !BinKeeps(full, size)) {
            return std::make_error_code(std::errc::operation_not_supported);
        }
        std::wstring from = full.native();
        from.push_back(L'\0');  // a list of names, ended by an empty one
        SHFILEOPSTRUCTW operation{};
        operation.wFunc = FO_DELETE;
        operation.pFrom = from.c_str();
        // Where the shell finds the bin would not keep it after all, it asks
        // rather than delete it for good; a "no" keeps it where it is.
        operation.fFlags = FOF_ALLOWUNDO | FOF_NO_UI | FOF_WANTNUKEWARNING;
        if (::SHFileOperationW(&operation) != 0) return std::make_error_code(std::errc::io_error);
        if (operation.fAnyOperationsAborted) return std::make_error_code(std::errc::operation_not_supported);
        return {};
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

}  // namespace z8x::platform
