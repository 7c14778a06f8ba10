#include "platform/errors.h"

#include <cerrno>
#include <string>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace z8x::platform {

namespace {

class FileErrorCategoryImpl final : public std::error_category {
public:
    const char* name() const noexcept override { return "z8x-file"; }
    std::string message(int value) const override {
        switch (static_cast<FileError>(value)) {
            case FileError::NotRegularFile: return "Not a regular file";
            case FileError::InUse: return "In use by another program";
            case FileError::OwnReadOnly: return "Permission denied";
            case FileError::ReservedDeviceName: return "Reserved device name";
            case FileError::NameEndsInDotOrSpace: return "Name ends in a dot or a space";
            case FileError::NotOnDisk: return "Could not write to disk";
        }
        return "Unknown error";
    }
};

ErrorKind FromErrno(int value) noexcept {
    switch (value) {
        case 0: return ErrorKind::None;
        case ENOENT: return ErrorKind::NotFound;
        case ENOTDIR: return ErrorKind::NotAFolder;
        case EISDIR: return ErrorKind::IsFolder;
        case EACCES:
        case EPERM: return ErrorKind::AccessDenied;
        case EBUSY:
        case ETXTBSY:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
        case EAGAIN: return ErrorKind::InUse;
        case EROFS: return ErrorKind::ReadOnlyFileSystem;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return ErrorKind::NoSpace;
        case EFBIG: return ErrorKind::TooLarge;
        case ENOMEM: return ErrorKind::NoMemory;
        case ENAMETOOLONG: return ErrorKind::NameTooLong;
        case EIO: return ErrorKind::Io;
        default: return ErrorKind::Other;
    }
}

#ifdef _WIN32
ErrorKind FromWindows(int value) noexcept {
    switch (static_cast<DWORD>(value)) {
        case ERROR_SUCCESS: return ErrorKind::None;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH: return ErrorKind::NotFound;
        case ERROR_DIRECTORY: return ErrorKind::IsFolder;
        case ERROR_ACCESS_DENIED: return ErrorKind::AccessDenied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE: return ErrorKind::InUse;
        case ERROR_WRITE_PROTECT: return ErrorKind::ReadOnlyFileSystem;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ErrorKind::NoSpace;
        case ERROR_FILE_TOO_LARGE: return ErrorKind::TooLarge;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ErrorKind::NoMemory;
        case ERROR_FILENAME_EXCED_RANGE: return ErrorKind::NameTooLong;
        case ERROR_CRC:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_IO_DEVICE: return ErrorKind::Io;
        default: return ErrorKind::Other;
    }
}
#endif

}  // namespace

const std::error_category& FileErrorCategory() noexcept {
    static const FileErrorCategoryImpl category;
    return category;
}

ErrorKind ClassifyError(std::error_code ec) noexcept {
    if (!ec) return ErrorKind::None;
    if (ec.category() == FileErrorCategory()) {
        switch (static_cast<FileError>(ec.value())) {
            case FileError::InUse: return ErrorKind::InUse;
            case FileError::OwnReadOnly: return ErrorKind::AccessDenied;
            case FileError::ReservedDeviceName: return ErrorKind::ReservedDeviceName;
            case FileError::NameEndsInDotOrSpace: return ErrorKind::NameEndsInDotOrSpace;
            case FileError::NotOnDisk: return ErrorKind::NotOnDisk;
            case FileError::NotRegularFile: break;
        }
        return ErrorKind::NotRegular;
    }
#ifdef _WIN32
    if (ec.category() == std::system_category()) return FromWindows(ec.value());
#else
    if (ec.category() == std::system_category()) return FromErrno(ec.value());
#endif
    if (ec.category() == std::generic_category()) return FromErrno(ec.value());
    return ErrorKind::Other;
}

}  // namespace z8x::platform
