#include "platform/file.h"

#include "platform/errors.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace z8x::platform {

namespace {

std::error_code LastError() noexcept { return {errno, std::generic_category()}; }

// Exclusive, and refused at once (as "in use") when someone else holds it.
std::error_code LockExclusive(int fd) noexcept {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {};
    return errno == EWOULDBLOCK ? make_error_code(FileError::InUse) : LastError();
}

// Opening never blocks (a FIFO without a writer would), and only regular
// files pass; the lock is exclusive and refused at once when someone holds it.
std::error_code OpenRegularLocked(const std::filesystem::path& path, int access, int& fd, struct stat& st) noexcept {
    fd = ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return LastError();
    auto fail = [&fd](std::error_code ec) {
        ::close(fd);
        fd = -1;
        return ec;
    };
    if (::fstat(fd, &st) != 0) return fail(LastError());
    if (S_ISDIR(st.st_mode)) return fail(std::make_error_code(std::errc::is_a_directory));
    if (!S_ISREG(st.st_mode)) return fail(make_error_code(FileError::NotRegularFile));
    if (auto ec = LockExclusive(fd)) return fail(ec);
    // O_NONBLOCK stays: it changes nothing for a regular file, and a file
    // pass over many small files pays two system calls a file to clear it.
    return {};
}

}  // namespace

class FileAccess {
public:
    static File Adopt(int fd) noexcept { return File{fd}; }
    static int Handle(const File& f) noexcept { return f.handle_; }
};

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

File::~File() { Close(); }

bool File::IsOpen() const noexcept { return handle_ >= 0; }

void File::Close() noexcept {
    if (handle_ >= 0) ::close(std::exchange(handle_, -1));
}

std::error_code File::Read(std::span<std::byte> buffer, std::size_t& got) noexcept {
    got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(handle_, buffer.data() + got, buffer.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code File::Write(std::span<const std::byte> data) noexcept {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(handle_, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        if (n == 0) return std::make_error_code(std::errc::io_error);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code File::Size(std::uint64_t& size) const noexcept {
    struct stat st {};
    if (::fstat(handle_, &st) != 0) return LastError();
    size = static_cast<std::uint64_t>(st.st_size);
    return {};
}

void File::AdviseSequential() noexcept {
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(handle_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

std::error_code File::Flush() noexcept {
    return ::fsync(handle_) == 0 ? std::error_code{} : LastError();
}

std::error_code OpenSourceExclusive(const std::filesystem::path& path, File& out, SourceStamp* stamp) noexcept {
    int fd = -1;
    struct stat st {};
    if (auto ec = OpenRegularLocked(path, O_RDONLY, fd, st)) return ec;
    out = FileAccess::Adopt(fd);
    if (stamp != nullptr) {
        stamp->size = static_cast<std::uint64_t>(st.st_size);
        stamp->mode = st.st_mode & 0777;
        stamp->accessSeconds = st.st_atim.tv_sec;
        stamp->accessNanoseconds = st.st_atim.tv_nsec;
        stamp->writeSeconds = st.st_mtim.tv_sec;
        stamp->writeNanoseconds = st.st_mtim.tv_nsec;
        stamp->owner = st.st_uid;
        stamp->group = st.st_gid;
    }
    return {};
}

std::error_code OpenExistingForWriteExclusive(const std::filesystem::path& path, File& out,
                                              bool& existed) noexcept {
    existed = false;
    int fd = -1;
    struct stat st {};
    if (auto ec = OpenRegularLocked(path, O_WRONLY, fd, st)) {
        // Nothing there yet: the pass will create it.
        if (ec == std::errc::no_such_file_or_directory) return {};
        return ec;
    }
    existed = true;
    out = FileAccess::Adopt(fd);
    return {};
}

namespace {

// Set by tests to exercise the named fallback on a file system that has none.
std::atomic<bool> g_namedPendingFiles{false};

// The file system has no unnamed files: fall back to a named one.
bool RefusesUnnamed(int err) noexcept { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

// "/proc/self/fd/N": a path to an open file that linkat can name.
std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    auto folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Without /proc an unnamed file could never be named. Asked once: /proc does
// not come and go under a running program.
bool CanNameUnnamedFiles() noexcept {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// The process's umask, read once without changing it (umask() would, for a
// moment, for every thread); all bits when /proc cannot say.
mode_t ProcessUmask() noexcept {
    static const mode_t mask = [] {
        std::FILE* status = std::fopen("/proc/self/status", "re");
        if (status == nullptr) return mode_t{0777};
        unsigned value = 0777;
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::sscanf(line, "Umask: %o", &value) == 1) break;
        }
        std::fclose(status);
        return static_cast<mode_t>(value & 0777);
    }();
    return mask;
}

// An unnamed file in `folder`, or -1 with errno set (EOPNOTSUPP where it could
// never be named).
int OpenUnnamed(const std::filesystem::path& folder, mode_t mode) {
    if (!CanNameUnnamedFiles()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

}  // namespace

void PendingFile::UseNamedFilesForTesting(bool named) noexcept { g_namedPendingFiles.store(named); }

void PendingFile::Discard() noexcept {
    // An unnamed file goes with its descriptor.
    if (!path_.empty()) {
        ::unlink(path_.c_str());
        path_.clear();
    }
    file_.Close();
}

std::error_code PendingFile::Create(const std::filesystem::path& target, const SourceStamp& stamp,
                                    PendingFile& out) noexcept {
    try {
        PendingFile pending;
        pending.target_ = target;
        pending.stamp_ = stamp;
        // The source's bits, unless the umask would take some away: those are
        // given back after creation. Never more than the owner's until then.
        const bool umaskKeepsMode = (stamp.mode & ProcessUmask()) == 0;
        const mode_t createMode = umaskKeepsMode ? stamp.mode : S_IRUSR | S_IWUSR;
        int fd = -1;
        if (!g_namedPendingFiles.load()) {
            fd = OpenUnnamed(FolderOf(target), createMode);
            if (fd < 0 && !RefusesUnnamed(errno)) return LastError();
        }
        for (int attempt = 0; fd < 0 && attempt < kNameAttempts; ++attempt) {
            auto candidate = CandidateName(target);
            // O_EXCL with O_CREAT never follows a link at the last component.
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
            if (fd < 0 && errno != EEXIST) return LastError();
            if (fd >= 0) pending.path_ = std::move(candidate);
        }
        if (fd < 0) return std::make_error_code(std::errc::file_exists);
        pending.file_ = FileAccess::Adopt(fd);
        if (!umaskKeepsMode && ::fchmod(fd, stamp.mode) != 0) return LastError();
        // A named file is visible: keep others off it as off any file we write.
        if (!pending.path_.empty()) {
            if (auto ec = LockExclusive(fd)) return ec;
        }
        out = std::move(pending);
        return {};
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

void PendingFile::ApplyStamp() noexcept {
    const int fd = FileAccess::Handle(file_);
    // Only root may give a file away; failing to is not worth failing the pass.
    // A file of root's own needs nothing.
    static const uid_t self = ::geteuid();
    static const gid_t selfGroup = ::getegid();
    if (self == 0 && (stamp_.owner != self || stamp_.group != selfGroup) &&
        ::fchown(fd, stamp_.owner, stamp_.group) == 0) {
        ::fchmod(fd, stamp_.mode);
    }
    const timespec times[2] = {
        {static_cast<time_t>(stamp_.accessSeconds), static_cast<long>(stamp_.accessNanoseconds)},
        {static_cast<time_t>(stamp_.writeSeconds), static_cast<long>(stamp_.writeNanoseconds)},
    };
    // Best effort as well: a file system without fine timestamps still keeps the bytes.
    ::futimens(fd, times);
}

std::error_code PendingFile::CommitAsNew() noexcept {
    ApplyStamp();
    try {
        if (path_.empty()) {
            // Fails with EEXIST rather than replace what appeared meanwhile.
            if (::linkat(AT_FDCWD, ProcPath(FileAccess::Handle(file_)).c_str(), AT_FDCWD, target_.c_str(),
                         AT_SYMLINK_FOLLOW) != 0) {
                return LastError();
            }
        } else if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return LastError();
            // No such rename here: the check and the rename are apart, but the
            // file we checked for did not exist a moment ago either.
            struct stat st {};
            if (::lstat(target_.c_str(), &st) == 0) return std::make_error_code(std::errc::file_exists);
            if (::rename(path_.c_str(), target_.c_str()) != 0) return LastError();
        }
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
    path_.clear();
    file_.Close();
    return {};
}

std::error_code PendingFile::CommitReplacing(File& heldTarget) noexcept {
    ApplyStamp();
    // Replacing a file the user had: the new bytes must be on disk first.
    const std::error_code flushed = file_.Flush();
    heldTarget.Close();
    if (flushed) return flushed;
    try {
        // An unnamed file needs a name of its own before it can be renamed over.
        for (int attempt = 0; path_.empty() && attempt < kNameAttempts; ++attempt) {
            auto candidate = CandidateName(target_);
            if (::linkat(AT_FDCWD, ProcPath(FileAccess::Handle(file_)).c_str(), AT_FDCWD, candidate.c_str(),
                         AT_SYMLINK_FOLLOW) == 0) {
                path_ = std::move(candidate);
            } else if (errno != EEXIST) {
                return LastError();
            }
        }
        if (path_.empty()) return std::make_error_code(std::errc::file_exists);
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
    // On failure the named file stays ours: Discard removes it.
    if (::rename(path_.c_str(), target_.c_str()) != 0) return LastError();
    path_.clear();
    file_.Close();
    return {};
}

}  // namespace z8x::platform

namespace z8x::platform {

// Blocking, unlike the pass's opens: a FIFO's reader waits for its writer, as cat's would.
std::error_code OpenStreamSourceExclusive(const std::filesystem::path& path, File& out, bool& isRegular) noexcept {
    isRegular = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return LastError();
    File file = FileAccess::Adopt(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return LastError();
    if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (S_ISREG(st.st_mode)) {
        if (auto ec = LockExclusive(fd)) return ec;
        isRegular = true;
    } else if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) {
        return make_error_code(FileError::NotRegularFile);
    }
    out = std::move(file);
    return {};
}

std::error_code WhatIsAt(const std::filesystem::path& path, Occupant& occupant) noexcept {
    occupant = Occupant::Nothing;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? std::error_code{} : LastError();
    occupant = S_ISDIR(st.st_mode) ? Occupant::Folder : Occupant::Other;
    return {};
}

}  // namespace z8x::platform
