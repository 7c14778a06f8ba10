#pragma once
// The file operations a pass needs, and nothing else. This folder is the only
// code of the program that includes operating-system headers.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

#include "platform/terminal.h"

namespace z8x::platform {

// Native handle kept opaque so that callers never see an OS type.
#ifdef _WIN32
using NativeHandle = void*;
#else
using NativeHandle = int;
#endif

// Which file an open file is: the same for every open of one file.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

// One open file, held exclusively: share mode 0 on Windows, an exclusive
// non-blocking flock on POSIX. Closed (and the lock dropped) by the destructor.
class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    bool IsOpen() const noexcept;

    // Fills `buffer` unless the end of the file comes first; `got` tells how much arrived.
    std::error_code Read(std::span<std::byte> buffer, std::size_t& got) noexcept;
    // Writes all of `data` or fails.
    std::error_code Write(std::span<const std::byte> data) noexcept;
    std::error_code Size(std::uint64_t& size) const noexcept;
    // Hint for a front-to-back pass; harmless where the OS has no such hint.
    void AdviseSequential() noexcept;
    // Makes the written data (and the file's size and dates) durable.
    // FileError::NotOnDisk when the system could not.
    std::error_code Flush() noexcept;
    // Starts writing the data out without waiting for it, so that many files
    // reach the disk together and a later Flush finds its work under way.
    // Nothing where the system has no such call.
    void StartWriteOut() noexcept;
    // Makes everything written on this file's file system durable in one
    // call, where that file system is known to honour it (a FUSE file system
    // may accept the call and keep nothing): operation_not_supported elsewhere.
    std::error_code FlushFileSystem() noexcept;

    // Where the next stretch of data at or after `from` lies: [start, end).
    // start == end == `size` when only a hole is left before `size`. Where the
    // file system cannot tell, everything up to `size` is data. Where the
    // next Read begins is then unknown: Seek first.
    std::error_code NextData(std::uint64_t from, std::uint64_t size, std::uint64_t& start, std::uint64_t& end) noexcept;
    // Where the next Read or Write begins.
    std::error_code Seek(std::uint64_t offset) noexcept;
    // Makes the file `size` bytes long; what was never written reads as zeros
    // and, where the file system keeps holes, takes no space.
    std::error_code Resize(std::uint64_t size) noexcept;
    // Lets what Seek skips stay a hole: NTFS must be told first; elsewhere
    // there is nothing to do.
    void AllowHoles() noexcept;

    // What changes when anyone writes the file, even in place and at the
    // same length: its size and its modification and change times.
    struct ChangeMarks {
        std::uint64_t size = 0;
        std::int64_t writeTime = 0, writeNanoseconds = 0;
        std::int64_t changeTime = 0, changeNanoseconds = 0;
        friend bool operator==(const ChangeMarks&, const ChangeMarks&) = default;
    };
    std::error_code ReadChangeMarks(ChangeMarks& marks) const noexcept;

    // `regular` tells whether it is a regular file (only those grow without end).
    std::error_code Identify(FileId& id, bool& regular) const noexcept;
    // For a hold from HoldName: gives what it holds the name `path` again,
    // unless something has that name.
    std::error_code NameAgain(const std::filesystem::path& path) const noexcept;

    void Close() noexcept;

private:
    friend class FileAccess;
    explicit File(NativeHandle handle) noexcept : handle_(handle) {}
#ifdef _WIN32
    NativeHandle handle_ = nullptr;
#else
    NativeHandle handle_ = -1;
#endif
};

struct SourceStamp;

// Opens an existing regular file for reading, exclusively. Folders, pipes,
// sockets and devices are refused without blocking. `stamp`, if given, gets
// the file's size and what a copy of it takes over.
std::error_code OpenSourceExclusive(const std::filesystem::path& path, File& out,
                                    SourceStamp* stamp = nullptr) noexcept;

// Opens `path` for writing, exclusively, only if it exists; does not change it.
// `existed` is false (and no error) when there is nothing at `path`. A link
// at `path` is not followed: it exists, and nothing is opened (replacing puts
// the new file in the link's place). What is not a regular file is refused
// without being opened. A regular file of the user's own that refuses
// writing gives FileError::OwnReadOnly.
std::error_code OpenExistingForWriteExclusive(const std::filesystem::path& path, File& out, bool& existed) noexcept;

// A source as it was opened: its size, and what a new file takes over from it
// besides the bytes: the dates, and on POSIX the permission bits and (for
// root) the owner. Read at the open, before reading can move the access time.
struct SourceStamp {
    std::uint64_t size = 0;
    // False when the file surely has no holes, so no one need look for them.
    bool mayHaveHoles = true;
#ifdef _WIN32
    std::uint64_t accessTime = 0;  // FILETIME ticks
    std::uint64_t writeTime = 0;
#else
    std::uint32_t mode = 0600;
    std::int64_t accessSeconds = 0, accessNanoseconds = 0;
    std::int64_t writeSeconds = 0, writeNanoseconds = 0;
    std::uint32_t owner = 0, group = 0;
#endif
    // The change marks as the look that opened the file saw them, where that
    // look gives them all: one system call fewer a file.
    std::optional<File::ChangeMarks> marks;
};

// A new file in `target`'s folder that gets `target`'s name only when it is
// complete. Until then it has no name where the platform allows (an unnamed
// O_TMPFILE file on Linux), or a hidden one that the system deletes when the
// last handle goes (delete-on-close on Windows), so no end of the process,
// not even a kill, leaves it behind. Destroyed uncommitted, it goes.
class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    ~PendingFile();

    // Created exclusively in `target`'s folder, never through a link. `stamp`
    // is given to the file: its permission bits at once, its dates (and owner)
    // at the commit, after the last write.
    static std::error_code Create(const std::filesystem::path& target, const SourceStamp& stamp,
                                  PendingFile& out) noexcept;

    File& file() noexcept { return file_; }

    // Gives the file the source's dates (and owner) now, after its last write,
    // rather than at the commit, once: a batch names many files in a row, and
    // what can be done before that need not wait for it.
    void Seal() noexcept;

    // Who makes a commit durable. Own: the bytes reach the disk before the
    // name is given, and the name before the call returns (the folder synced
    // on POSIX; Windows needs only the bytes flushed). Batch: the caller has
    // flushed the bytes and syncs the folder after naming (SyncFolder).
    enum class Durability { Own, Batch };

    // Names the file `target` only if nothing has that name: file_exists when
    // something does (it may have appeared since the pass began). A sync that
    // fails gives FileError::NotOnDisk and leaves no name.
    std::error_code CommitAsNew(Durability durability = Durability::Own) noexcept;

    // Puts this file in `target`'s place, replacing what is there in one
    // rename, once the new bytes are on disk. `heldTarget`, the caller's
    // exclusive handle on the old file if any, is released by the time the
    // call returns. FileError::NotOnDisk when a sync fails; the name may then
    // already be the new file's (a rename cannot be taken back).
    std::error_code CommitReplacing(File& heldTarget, Durability durability = Durability::Own) noexcept;

    // Tests only: make Create use the named fallback, as on file systems that
    // refuse unnamed files.
    static void UseNamedFilesForTesting(bool named) noexcept;

private:
    // Tries before giving up on names that already exist.
    static constexpr int kNameAttempts = 16;
    // A short hidden random name in `target`'s folder: it must fit wherever
    // the target's own name fits.
    static std::filesystem::path CandidateName(const std::filesystem::path& target);
    // Passes killed outright may leave pending files behind. A folder is
    // looked over once in a row of passes there, or again after a while, so
    // that a folder of many files is not listed for each.
    static bool DueForLeftoverLook(const std::filesystem::path& folder) noexcept;
    // Removes from `folder` the pending files that no process holds.
    static void RemoveLeftovers(const std::filesystem::path& folder) noexcept;
    // Dates and owner of the source, after the last write.
    void ApplyStamp() noexcept;
    void Discard() noexcept;

    File file_;
    // Empty while the file has no name.
    std::filesystem::path path_;
    std::filesystem::path target_;
    SourceStamp stamp_;
    bool sealed_ = false;
};

// Makes the names given in `folder` durable: FileError::NotOnDisk when the
// system could not. Nothing to do on Windows, where a flushed file's rename
// is durable with the file.
std::error_code SyncFolder(const std::filesystem::path& folder) noexcept;

// How many files a batch of passes may keep open at once, the process's limit
// raised as far as it may be; the rest is left for everything else.
std::size_t FilesABatchMayHold() noexcept;

// Makes room in the process's table of open files for `count` at once. On
// Linux the table grows by doubling, and each growth under threads that share
// it waits for the kernel's RCU grace period (10-25 ms here): a batch of
// thousands of files would wait for several. Made once, it waits for one at
// most, and for none while the process has one thread.
void ReserveOpenFiles(std::size_t count) noexcept;

// What a name leads to, without following a link at its end: one look. An
// error when the look itself fails (a name too long, a folder not to be
// searched): nothing can then be said of what is there.
enum class Occupant { Nothing, Folder, Other };
std::error_code WhatIsAt(const std::filesystem::path& path, Occupant& occupant) noexcept;

// Opens an existing file to be read from front to back as a stream: a regular
// file exclusively, as OpenSourceExclusive does, or a pipe, FIFO or character
// device, whose open may wait for a writer as any reader's would. Folders and
// other kinds are refused. `isRegular` tells which it was.
std::error_code OpenStreamSourceExclusive(const std::filesystem::path& path, File& out, bool& isRegular) noexcept;

// As File::Identify, for the process's standard input, output or error.
std::error_code IdentifyStandardStream(StdStream stream, FileId& id, bool& regular) noexcept;

// Makes what was written to standard output durable when it is a regular
// file (FileError::NotOnDisk when the system could not); nothing otherwise.
std::error_code SyncStandardOutput() noexcept;

// A hold on what `path` names (a link itself, not what it leads to) that
// outlives the name being moved away, to the trash say (see File::NameAgain);
// nothing is opened for reading or writing. `out` stays closed where the
// platform has no such hold.
std::error_code HoldName(const std::filesystem::path& path, File& out) noexcept;

// True for the names PendingFile gives its files (".z8x-" ... ".part"), which
// only a process that ended in the middle of a pass leaves behind.
inline bool IsPendingFileName(const std::filesystem::path& path) {
    const std::filesystem::path::string_type name = path.filename().native();
    constexpr std::string_view kPrefix = ".z8x-";
    constexpr std::string_view kSuffix = ".part";
    constexpr std::size_t kDigits = 16;
    if (name.size() != kPrefix.size() + kDigits + kSuffix.size()) return false;
    const auto matches = [&name](std::string_view part, std::size_t at) {
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (name[at + i] != static_cast<std::filesystem::path::value_type>(part[i])) return false;
        }
        return true;
    };
    for (std::size_t i = kPrefix.size(); i < kPrefix.size() + kDigits; ++i) {
        const auto c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return matches(kPrefix, 0) && matches(kSuffix, name.size() - kSuffix.size());
}

}  // namespace z8x::platform
