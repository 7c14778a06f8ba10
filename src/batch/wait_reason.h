#pragma once
// Why a file that could not be done waits in the queue, in the words the
// windows show (Korean), from the pass's result and the system's error.

#include <optional>

#include "codec/file_pass.h"
#include "text/text.h"

enum class WaitReason {
    NotFound,
    IsFolder,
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
};

// None for a pass that was done or stopped: neither is a failure of the file.
std::optional<WaitReason> WaitReasonOf(const PassResult& result);

Text WaitReasonText(WaitReason reason);
