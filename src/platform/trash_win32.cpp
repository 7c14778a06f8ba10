#include "platform/trash.h"

#include "platform/windows_path.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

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

}  // namespace

// Only fixed drives have a Recycle Bin: on the others the shell would delete
// for good, without a word, what we asked it to keep.
std::error_code MoveToTrash(const std::filesystem::path& path) noexcept {
    try {
        const std::wstring extended = ExtendedPath(path);
        if (::GetFileAttributesW(extended.c_str()) == INVALID_FILE_ATTRIBUTES) {
            return std::make_error_code(std::errc::no_such_file_or_directory);
        }
        // The shell takes neither the extended form nor a path of MAX_PATH or
        // more: a deep file goes by its short name, where the volume has them,
        // or has no way into the Recycle Bin and stays.
        std::filesystem::path full = PlainPath(extended);
        if (full.native().size() >= MAX_PATH) full = PlainPath(ShortPath(extended));
        if (full.native().size() >= MAX_PATH || ::GetDriveTypeW(full.root_path().c_str()) != DRIVE_FIXED) {
            return std::make_error_code(std::errc::operation_not_supported);
        }
        std::wstring from = full.native();
        from.push_back(L'\0');  // a list of names, ended by an empty one
        SHFILEOPSTRUCTW operation{};
        operation.wFunc = FO_DELETE;
        operation.pFrom = from.c_str();
        operation.fFlags = FOF_ALLOWUNDO | FOF_NO_UI;
        if (::SHFileOperationW(&operation) != 0 || operation.fAnyOperationsAborted) {
            return std::make_error_code(std::errc::io_error);
        }
        return {};
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

}  // namespace z8x::platform
