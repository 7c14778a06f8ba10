#include "platform/file.h"

#include "platform/errors.h"
#include "platform/find_handle_win32.h"
#include "platform/windows_path.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace z8x::platform {

namespace {

std::error_code LastError() noexcept { return {static_cast<int>(::GetLastError()), std::system_category()}; }

bool IsMissing(const std::error_code& ec) noexcept {
    return ec.category() == std::system_category() &&
           (ec.value() == ERROR_FILE_NOT_FOUND || ec.value() == ERROR_PATH_NOT_FOUND);
}

std::error_code NoMemory() noexcept { return std::make_error_code(std::errc::not_enough_memory); }

// A source's last name must not stand for a device: "nul.txt" would read the device.
std::error_code CheckSourceName(const std::filesystem::path& path) {
    if (IsReservedDeviceName(path.filename().native())) return make_error_code(FileError::ReservedDeviceName);
    return {};
}

// Windows file systems keep at most 255 UTF-16 units in a name; Wine says
// "not found" of a longer one.
constexpr std::size_t kLongestName = 255;

// A new file's last name must be one Windows keeps as given: "rep." would be
// written as "rep", over a file that may be someone else's.
std::error_code CheckDestinationName(const std::filesystem::path& path) {
    const std::wstring name = path.filename().native();
    if (IsReservedDeviceName(name)) return make_error_code(FileError::ReservedDeviceName);
    if (EndsInDotOrSpace(name)) return make_error_code(FileError::NameEndsInDotOrSpace);
    if (name.size() > kLongestName) return {ERROR_FILENAME_EXCED_RANGE, std::system_category()};
    return {};
}

std::uint64_t Ticks(const FILETIME& time) noexcept {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Why CreateFileW refused `path`: a folder is refused as "access denied", and
// a file someone holds in a way the system's own words make hard to read.
std::error_code OpenError(const std::wstring& path) noexcept {
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return make_error_code(FileError::InUse);
    if (error == ERROR_ACCESS_DENIED) {
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return std::make_error_code(std::errc::is_a_directory);
        }
    }
    return {static_cast<int>(error), std::system_category()};
}

// Share mode 0: no other opener may read, write or delete the file while we hold it.
// `flags` may add FILE_FLAG_OPEN_REPARSE_POINT: the link itself, not its target.
std::error_code OpenRegular(const std::wstring& path, DWORD access, DWORD flags, HANDLE& out,
                            BY_HANDLE_FILE_INFORMATION& info) noexcept {
    HANDLE h = ::CreateFileW(path.c_str(), access, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return OpenError(path);
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info)) {
        ::CloseHandle(h);
        return make_error_code(FileError::NotRegularFile);
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        ::CloseHandle(h);
        return std::make_error_code(std::errc::is_a_directory);
    }
    // Windows refuses this open by itself; Wine running as root does not.
    if ((access & GENERIC_WRITE) && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
        ::CloseHandle(h);
        return {ERROR_ACCESS_DENIED, std::system_category()};
    }
    out = h;
    return {};
}

// Whether `path` is a file on a disk, without asking for any access to its
// data: a pipe or a device reached through the name (as Wine follows a Unix
// link) is never opened for writing, which would wake its reader.
std::error_code LookAtDiskFile(const std::wstring& path) noexcept {
    HANDLE h = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastError();
    const DWORD type = ::GetFileType(h);
    ::CloseHandle(h);
    return type == FILE_TYPE_DISK ? std::error_code{} : make_error_code(FileError::NotRegularFile);
}

}  // namespace

class FileAccess {
public:
    static File Adopt(HANDLE h) noexcept { return File{h}; }
    static HANDLE Handle(const File& f) noexcept { return f.handle_; }
};

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

File::~File() { Close(); }

bool File::IsOpen() const noexcept { return handle_ != nullptr; }

void File::Close() noexcept {
    if (handle_ != nullptr) ::CloseHandle(std::exchange(handle_, nullptr));
}

std::error_code File::Read(std::span<std::byte> buffer, std::size_t& got) noexcept {
    got = 0;
    while (got < buffer.size()) {
        const auto want = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - got, 1u << 30));
        DWORD n = 0;
        if (!::ReadFile(handle_, buffer.data() + got, want, &n, nullptr)) return LastError();
        if (n == 0) break;
        got += n;
    }
    return {};
}

std::error_code File::Write(std::span<const std::byte> data) noexcept {
    std::size_t done = 0;
    while (done < data.size()) {
        const auto want = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
        DWORD n = 0;
        if (!::WriteFile(handle_, data.data() + done, want, &n, nullptr)) return LastError();
        if (n == 0) return std::make_error_code(std::errc::io_error);
        done += n;
    }
    return {};
}

std::error_code File::Size(std::uint64_t& size) const noexcept {
    LARGE_INTEGER value{};
    if (!::GetFileSizeEx(handle_, &value)) return LastError();
    size = static_cast<std::uint64_t>(value.QuadPart);
    return {};
}

void File::AdviseSequential() noexcept {}  // FILE_FLAG_SEQUENTIAL_SCAN at open does this

std::error_code File::Flush() noexcept {
    return ::FlushFileBuffers(handle_) ? std::error_code{} : make_error_code(FileError::NotOnDisk);
}

// Windows starts writing on its own; FlushFileBuffers waits for it.
void File::StartWriteOut() noexcept {}

std::error_code File::FlushFileSystem() noexcept { return std::make_error_code(std::errc::operation_not_supported); }

std::error_code OpenSourceExclusive(const std::filesystem::path& path, File& out, SourceStamp* stamp) noexcept {
    HANDLE h = nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    try {
        if (auto ec = CheckSourceName(path)) return ec;
        if (auto ec = OpenRegular(ExtendedPath(path), GENERIC_READ, 0, h, info)) return ec;
    } catch (const std::bad_alloc&) {
        return NoMemory();
    }
    out = FileAccess::Adopt(h);
    if (stamp != nullptr) {
        stamp->size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        stamp->accessTime = Ticks(info.ftLastAccessTime);
        stamp->writeTime = Ticks(info.ftLastWriteTime);
    }
    return {};
}

std::error_code OpenExistingForWriteExclusive(const std::filesystem::path& path, File& out, bool& existed) noexcept {
    existed = false;
    HANDLE h = nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    try {
        if (auto ec = CheckDestinationName(path)) return ec;
        const std::wstring full = ExtendedPath(path);
        // A link at the destination is what gets replaced; its target is never opened.
        // A look that fails for another reason leaves the open below to say why.
        if (auto ec = LookAtDiskFile(full); IsMissing(ec) || ec == FileError::NotRegularFile) {
            return ec == FileError::NotRegularFile ? ec : std::error_code{};
        }
        if (auto ec = OpenRegular(full, GENERIC_WRITE, FILE_FLAG_OPEN_REPARSE_POINT, h, info)) {
            return IsMissing(ec) ? std::error_code{} : ec;
        }
    } catch (const std::bad_alloc&) {
        return NoMemory();
    }
    existed = true;
    out = FileAccess::Adopt(h);
    return {};
}

namespace {

FILETIME FromTicks(std::uint64_t ticks) noexcept {
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

// With the mark set, the system deletes the file when its last handle closes,
// however the process ends.
bool MarkDeleteOnClose(HANDLE file, bool deleteIt) noexcept {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleteIt ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

// Renames the file behind our own handle: by name it would meet our share mode 0.
std::error_code RenameByHandle(HANDLE file, const std::wstring& name, bool replace) noexcept {
    try {
        const std::size_t bytes = sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t);
        std::vector<std::byte> storage(bytes);
        auto* info = reinterpret_cast<FILE_RENAME_INFO*>(storage.data());
        info->ReplaceIfExists = replace ? TRUE : FALSE;
        info->RootDirectory = nullptr;
        info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
        std::memcpy(info->FileName, name.c_str(), name.size() * sizeof(wchar_t));
        if (::SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(bytes))) return {};
        const DWORD error = ::GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            return std::make_error_code(std::errc::file_exists);
        }
        return {static_cast<int>(error), std::system_category()};
    } catch (const std::bad_alloc&) {
        return NoMemory();
    }
}

// Pending files are hidden while they are written; the finished file must not be.
std::error_code Unhide(HANDLE file) noexcept {
    FILE_BASIC_INFO basic{};  // zero times: left as they are
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic)) return {};
    const std::error_code ec = LastError();
    // A file system that keeps no such attribute never hid the file.
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(file, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) return {};
    return ec;
}

// Removes the file if it is a pending file that no process holds. A pass holds
// its own with share mode 0 from the instant it creates it, so opening it with
// share mode 0 here fails while a pass lives.
void RemoveIfStale(const std::wstring& path) noexcept {
    HANDLE h = nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    if (OpenRegular(path, DELETE | FILE_READ_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT, h, info)) return;
    const File held = FileAccess::Adopt(h);
    // A link with our name is someone's: never ours.
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) MarkDeleteOnClose(h, true);
}

}  // namespace

void PendingFile::UseNamedFilesForTesting(bool) noexcept {}  // every pending file is named here

// Marked delete-on-close right after creation, a pending file is left behind
// only by a process that ended between the two, or by a power cut.
void PendingFile::RemoveLeftovers(const std::filesystem::path& folder) noexcept {
    if (!DueForLeftoverLook(folder)) return;
    try {
        std::wstring prefix = ExtendedPath(folder);
        if (!prefix.ends_with(L'\\')) prefix.push_back(L'\\');
        WIN32_FIND_DATAW data{};
        const HANDLE search = ::FindFirstFileExW((prefix + L".z8x-*.part").c_str(), FindExInfoBasic, &data,
                                                 FindExSearchNameMatch, nullptr, 0);
        if (search == INVALID_HANDLE_VALUE) return;
        const FindHandle find(search);
        do {
            if (IsPendingFileName(data.cFileName)) RemoveIfStale(prefix + data.cFileName);
        } while (::FindNextFileW(search, &data));
    } catch (const std::bad_alloc&) {
        // Left for another pass.
    }
}

void PendingFile::Discard() noexcept {
    // Marked at creation; marked again in case a commit failed after clearing it.
    if (file_.IsOpen()) MarkDeleteOnClose(FileAccess::Handle(file_), true);
    file_.Close();
    path_.clear();
}

std::error_code PendingFile::Create(const std::filesystem::path& target, const SourceStamp& stamp,
                                    PendingFile& out) noexcept {
    try {
        if (auto ec = CheckDestinationName(target)) return ec;
        // The rename by handle wants a full path.
        std::filesystem::path fullTarget = ExtendedPath(target);
        RemoveLeftovers(fullTarget.parent_path());
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            std::filesystem::path candidate = ExtendedPath(CandidateName(target));
            HANDLE h = ::CreateFileW(candidate.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
            if (h == INVALID_HANDLE_VALUE) {
                if (::GetLastError() == ERROR_FILE_EXISTS) continue;
                return LastError();
            }
            if (!MarkDeleteOnClose(h, true)) {
                const std::error_code error = LastError();
                ::CloseHandle(h);
                ::DeleteFileW(candidate.c_str());
                return error;
            }
            PendingFile pending;
            pending.file_ = FileAccess::Adopt(h);
            pending.path_ = std::move(candidate);
            pending.target_ = std::move(fullTarget);
            pending.stamp_ = stamp;
            out = std::move(pending);
            return {};
        }
        return std::make_error_code(std::errc::file_exists);
    } catch (const std::bad_alloc&) {
        return NoMemory();
    }
}

void PendingFile::ApplyStamp() noexcept {
    const FILETIME access = FromTicks(stamp_.accessTime);
    const FILETIME write = FromTicks(stamp_.writeTime);
    // Best effort: a file system without these dates still keeps the bytes.
    ::SetFileTime(FileAccess::Handle(file_), nullptr, &access, &write);
}

namespace {

// Clears the mark just before the rename, so only that instant can leave the
// file behind; sets it again if the rename fails.
std::error_code NameKeptFile(HANDLE file, const std::filesystem::path& target, bool replace) noexcept {
    if (auto ec = Unhide(file)) return ec;
    if (!MarkDeleteOnClose(file, false)) return LastError();
    const std::error_code ec = RenameByHandle(file, target.native(), replace);
    if (ec) MarkDeleteOnClose(file, true);
    return ec;
}

}  // namespace

std::error_code PendingFile::CommitAsNew(Durability durability) noexcept {
    Seal();
    // The bytes before the name; a rename of a flushed file needs no folder sync here.
    if (durability == Durability::Own) {
        if (auto ec = file_.Flush()) return ec;
    }
    if (auto ec = NameKeptFile(FileAccess::Handle(file_), target_, false)) return ec;
    path_.clear();
    file_.Close();
    return {};
}

std::error_code PendingFile::CommitReplacing(File& heldTarget, Durability durability) noexcept {
    Seal();
    // Replacing a file the user had: the new bytes must be on disk first.
    const std::error_code flushed = durability == Durability::Own ? file_.Flush() : std::error_code{};
    // Our own share-0 handle on the old file would make the rename fail.
    heldTarget.Close();
    if (flushed) return flushed;
    if (auto ec = NameKeptFile(FileAccess::Handle(file_), target_, true)) return ec;
    path_.clear();
    file_.Close();
    return {};
}

std::error_code SyncFolder(const std::filesystem::path&) noexcept { return {}; }

// Handles are not counted as descriptors are: the bound is the batch's own.
std::size_t FilesABatchMayHold() noexcept { return 1024; }

}  // namespace z8x::platform

namespace z8x::platform {

std::error_code OpenStreamSourceExclusive(const std::filesystem::path& path, File& out, bool& isRegular) noexcept {
    isRegular = false;
    std::wstring full;
    try {
        // A device name ("CON") stays the device, as a stream may be.
        full = ExtendedPath(path);
    } catch (const std::bad_alloc&) {
        return NoMemory();
    }
    HANDLE h = ::CreateFileW(full.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return OpenError(full);
    File file = FileAccess::Adopt(h);
    const DWORD type = ::GetFileType(h);
    if (type == FILE_TYPE_DISK) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(h, &info)) return LastError();
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::make_error_code(std::errc::is_a_directory);
        isRegular = true;
    } else if (type != FILE_TYPE_PIPE && type != FILE_TYPE_CHAR) {
        return make_error_code(FileError::NotRegularFile);
    }
    out = std::move(file);
    return {};
}

// Windows handle tables grow without a wait.
void ReserveOpenFiles(std::size_t) noexcept {}

std::error_code WhatIsAt(const std::filesystem::path& path, Occupant& occupant) noexcept {
    occupant = Occupant::Nothing;
    std::wstring full;
    try {
        if (auto ec = CheckDestinationName(path)) return ec;
        full = ExtendedPath(path);
    } catch (const std::bad_alloc&) {
        return NoMemory();
    }
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const std::error_code ec = LastError();
        return IsMissing(ec) ? std::error_code{} : ec;
    }
    // A link to a folder (a junction) is a link, not the folder.
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    occupant = folder ? Occupant::Folder : Occupant::Other;
    return {};
}

}  // namespace z8x::platform
