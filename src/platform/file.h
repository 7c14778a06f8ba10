#pragma once
// The file operations a pass needs, and nothing else. This folder is the only
// code of the program that includes operating-system headers.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace z8x::platform {

// Native handle kept opaque so that callers never see an OS type.
#ifdef _WIN32
using NativeHandle = void*;
#else
using NativeHandle = int;
#endif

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
    // Makes the written data durable before it replaces a file the user already had.
    std::error_code Flush() noexcept;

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

// Opens an existing regular file for reading, exclusively. Folders, pipes,
// sockets and devices are refused without blocking.
std::error_code OpenSourceExclusive(const std::filesystem::path& path, File& out) noexcept;

// Opens `path` for writing, exclusively, only if it exists; does not change it.
// `existed` is false (and no error) when there is nothing at `path`.
std::error_code OpenExistingForWriteExclusive(const std::filesystem::path& path, File& out,
                                              bool& existed) noexcept;

// A new file beside `target`, written in full before it takes `target`'s place in
// one atomic rename. Destroyed uncommitted, it removes itself.
class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    ~PendingFile();

    // Created exclusively in `target`'s folder, never through a link; it takes the
    // permission bits of `permissionsFrom` where the platform has them.
    static std::error_code Create(const std::filesystem::path& target, const File& permissionsFrom,
                                  PendingFile& out) noexcept;

    File& file() noexcept { return file_; }
    const std::filesystem::path& path() const noexcept { return path_; }

    // Puts this file in `target`'s place. `heldTarget` is the caller's exclusive
    // handle on the old target, if any: kept until the replace where the platform
    // allows it, released first where it does not.
    std::error_code CommitReplacing(File& heldTarget) noexcept;

private:
    // Tries before giving up on names that already exist.
    static constexpr int kNameAttempts = 16;
    // A short hidden random name in `target`'s folder: it must fit wherever
    // the target's own name fits.
    static std::filesystem::path CandidateName(const std::filesystem::path& target);
    void Discard() noexcept;

    File file_;
    std::filesystem::path path_;
    std::filesystem::path target_;
};

// Opens an existing file to be read from front to back as a stream: a regular
// file exclusively, as OpenSourceExclusive does, or a pipe, FIFO or character
// device, whose open may wait for a writer as any reader's would. Folders and
// other kinds are refused. `isRegular` tells which it was.
std::error_code OpenStreamSourceExclusive(const std::filesystem::path& path, File& out, bool& isRegular) noexcept;

// True for the names PendingFile gives its files (".z8x-" ... ".part"), which
// only a process that ended in the middle of a pass leaves behind.
inline bool IsPendingFileName(const std::filesystem::path& path) {
    const std::filesystem::path::string_type name = path.filename().native();
    constexpr std::string_view kPrefix = ".z8x-";
    constexpr std::string_view kSuffix = ".part";
    if (name.size() <= kPrefix.size() + kSuffix.size()) return false;
    const auto matches = [&name](std::string_view part, std::size_t at) {
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (name[at + i] != static_cast<std::filesystem::path::value_type>(part[i])) return false;
        }
        return true;
    };
    return matches(kPrefix, 0) && matches(kSuffix, name.size() - kSuffix.size());
}

}  // namespace z8x::platform
