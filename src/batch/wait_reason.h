#pragma once
// Why a file that could not be done waits in the queue, in the words the
// windows show (Korean), from the pass's result and the system's error.

#include <filesystem>
#include <optional>

#include "codec/file_pass.h"
#include "text/text.h"

enum class WaitReason {
    NotFound,
    IsFolder,
    FolderNotReadable,  // a folder that cannot be listed (queued so that it says so)
    NotRegularFile,
    NoReadPermission,
    InUse,
    DestinationReadOnly,
    FolderHasDestinationName,
    FolderTakesNoFile,
    DiskFull,
    NoMemory,
    ReadError,
    WriteError,
    SourceChanged,
    CannotReplace,
    NameTooLong,
    NoNameLeft,       // restoring "z8x", ".z8x" or "..z8x" leaves no name
    TrashRefused,     // the file to be replaced could not go to the trash, so it stays
    QueuedNameClash,  // another entry of the queue would write over this one, or this over it
    ReservedDeviceName,
    NameEndsInDotOrSpace,
    NotOnDisk,   // the new file or its name could not be made durable
    Unexpected,  // the attempt ended in an error the program did not foresee
};

// None for a pass that was done or stopped: neither is a failure of the file.
std::optional<WaitReason> WaitReasonOf(const PassResult& result);
// The same for the pass over `source`; a folder there (one a walk could not
// list, queued so that its entry says why) is told as a folder, not as a file.
std::optional<WaitReason> WaitReasonOf(const PassResult& result, const std::filesystem::path& source);

Text WaitReasonText(WaitReason reason);
