#pragma once
// Why a file operation failed, in kinds that every front-end words the same
// way whatever the OS said. The platform layer reports its own refusals (not
// a regular file, held by another program, a name Windows cannot take) in its
// own category, so a lock reads alike on every platform and for source and
// destination alike.

#include <system_error>

namespace z8x::platform {

enum class FileError {
    NotRegularFile = 1,    // a FIFO, socket or device where a file was wanted
    InUse,                 // another program holds the file or its lock
    OwnReadOnly,           // a file of the user's own that they made read-only
    ReservedDeviceName,    // Windows: a name kept for a device (NUL, CON, aux.txt)
    NameEndsInDotOrSpace,  // Windows: a new name it would write without that dot or space
    NotOnDisk,             // the system could not make written data or a new name durable
};

const std::error_category& FileErrorCategory() noexcept;

inline std::error_code make_error_code(FileError e) noexcept { return {static_cast<int>(e), FileErrorCategory()}; }

enum class ErrorKind {
    None,
    NotFound,
    NotAFolder,  // a file where the path needs a folder ("f/" with f a file)
    IsFolder,
    NotRegular,
    AccessDenied,
    InUse,
    ReadOnlyFileSystem,
    NoSpace,
    TooLarge,  // past the file system's or the process's file-size limit
    NoMemory,
    NameTooLong,
    Io,
    Other,
    ReservedDeviceName,
    NameEndsInDotOrSpace,
    NotOnDisk,
};

ErrorKind ClassifyError(std::error_code ec) noexcept;

}  // namespace z8x::platform

template <>
struct std::is_error_code_enum<z8x::platform::FileError> : std::true_type {};
