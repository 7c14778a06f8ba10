// Where a file's data lies, which file it is, and holding a name, on Windows.
// Every stretch counts as data here: NTFS's allocated ranges are not asked
// for, so a sparse source gives a twin that is whole, never a wrong one.

#include "platform/errors.h"
#include "platform/file.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <winioctl.h>

namespace z8x::platform {

namespace {

std::error_code LastError() noexcept { return {static_cast<int>(::GetLastError()), std::system_category()}; }

std::error_code IdentifyHandle(HANDLE h, FileId& id, bool& regular) noexcept {
    id = {};
    regular = false;
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return {};
    ::SetLastError(NO_ERROR);
    const DWORD type = ::GetFileType(h);
    // A type the system could not tell is no proof that it is not a file.
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) return LastError();
    if (type != FILE_TYPE_DISK) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) return LastError();
    id.device = info.dwVolumeSerialNumber;
    id.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return {};
}

}  // namespace

std::error_code File::NextData(std::uint64_t from, std::uint64_t size, std::uint64_t& start,
                               std::uint64_t& end) noexcept {
    start = from < size ? from : size;
    end = size;
    return {};
}

std::error_code File::Seek(std::uint64_t offset) noexcept {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN) ? std::error_code{} : LastError();
}

std::error_code File::Resize(std::uint64_t size) noexcept {
    FILE_END_OF_FILE_INFO info{};
    info.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFileInformationByHandle(handle_, FileEndOfFileInfo, &info, sizeof info) ? std::error_code{}
                                                                                        : LastError();
}

// Best effort: a volume without sparse files fills skipped stretches with zeros.
void File::AllowHoles() noexcept {
    DWORD returned = 0;
    ::DeviceIoControl(handle_, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
}

std::error_code File::Identify(FileId& id, bool& regular) const noexcept {
    return IdentifyHandle(handle_, id, regular);
}

std::error_code IdentifyStandardStream(StdStream stream, FileId& id, bool& regular) noexcept {
    const DWORD which = stream == StdStream::Input    ? STD_INPUT_HANDLE
                        : stream == StdStream::Output ? STD_OUTPUT_HANDLE
                                                      : STD_ERROR_HANDLE;
    return IdentifyHandle(::GetStdHandle(which), id, regular);
}

std::error_code SyncStandardOutput() noexcept {
    const HANDLE h = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (h == nullptr || h == INVALID_HANDLE_VALUE || ::GetFileType(h) != FILE_TYPE_DISK) return {};
    return ::FlushFileBuffers(h) ? std::error_code{} : make_error_code(FileError::NotOnDisk);
}

// A handle would keep the Recycle Bin from moving the file: no hold here.
std::error_code HoldName(const std::filesystem::path&, File& out) noexcept {
    out.Close();
    return {};
}

std::error_code File::NameAgain(const std::filesystem::path&) const noexcept {
    return std::make_error_code(std::errc::operation_not_supported);
}

}  // namespace z8x::platform
