#include "platform/folder_listing.h"

#include "platform/find_handle_win32.h"
#include "platform/windows_path.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <new>
#include <string_view>

namespace z8x::platform {

namespace {

std::error_code LastError() noexcept { return {static_cast<int>(::GetLastError()), std::system_category()}; }

struct HandleCloser {
    void operator()(HANDLE h) const noexcept { ::CloseHandle(h); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// A link or junction, as opposed to the reparse points that stand for the file
// itself (cloud placeholders, deduplicated files). Wine marks a Unix link to a
// folder as a reparse point with no tag.
bool IsLink(const WIN32_FIND_DATAW& data) noexcept {
    return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (data.dwReserved0 == 0 || IsReparseTagNameSurrogate(data.dwReserved0));
}

// A link to something that is there is a Link; one that leads nowhere says why.
FolderEntry Link(const std::filesystem::path& path) {
    // No access asked: only whether the link's target can be reached.
    const HANDLE opened = ::CreateFileW(ExtendedPath(path).c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return {path.native(), FolderEntry::Kind::Unusable, LastError()};
    const Handle target(opened);
    return {path.native(), FolderEntry::Kind::Link, {}};
}

FolderEntry Describe(const std::filesystem::path& folder, const WIN32_FIND_DATAW& data) {
    const std::filesystem::path path = folder / data.cFileName;
    if (IsLink(data)) return Link(path);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {path.native(), FolderEntry::Kind::Folder, {}};
    return {path.native(), FolderEntry::Kind::File, {}};
}

// A search that matched nothing: an empty folder, or no folder at all.
std::error_code NothingFound(const std::wstring& folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {ERROR_DIRECTORY, std::system_category()};
    return {};
}

}  // namespace

std::error_code ListFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& entries) noexcept {
    try {
        entries.clear();
        const std::wstring extended = ExtendedPath(folder);
        std::wstring pattern = extended;
        if (!pattern.ends_with(L'\\')) pattern.push_back(L'\\');
        pattern.push_back(L'*');
        WIN32_FIND_DATAW data{};
        const HANDLE first = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                                FIND_FIRST_EX_LARGE_FETCH);
        if (first == INVALID_HANDLE_VALUE) {
            return ::GetLastError() == ERROR_FILE_NOT_FOUND ? NothingFound(extended) : LastError();
        }
        const FindHandle find(first);
        do {
            const std::wstring_view name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            entries.push_back(Describe(folder, data));
        } while (::FindNextFileW(find.get(), &data));
        if (::GetLastError() != ERROR_NO_MORE_FILES) {
            const std::error_code ec = LastError();
            entries.clear();
            return ec;
        }
        return {};
    } catch (const std::bad_alloc&) {
        entries.clear();
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

bool IsFolder(const std::filesystem::path& path) noexcept {
    try {
        // A junction or a link to a folder carries the folder's mark as well.
        const DWORD attributes = ::GetFileAttributesW(ExtendedPath(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace z8x::platform
