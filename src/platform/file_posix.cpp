#include "platform/file.h"

#include "platform/change_marks_posix.h"
#include "platform/errors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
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
    return ::fsync(handle_) == 0 ? std::error_code{} : make_error_code(FileError::NotOnDisk);
}

void File::StartWriteOut() noexcept {
    // A hint: what it does not start, Flush still waits for.
    (void)::sync_file_range(handle_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

namespace {

// File systems whose syncfs writes everything out and commits it. Others may
// take the call and keep nothing (FUSE never sees it), or are not known here.
bool SyncfsIsHonoured(long type) noexcept {
    constexpr long kExt4 = 0xEF53, kXfs = 0x58465342, kBtrfs = 0x9123683E, kF2fs = 0xF2F52010, kTmpfs = 0x01021994;
    return type == kExt4 || type == kXfs || type == kBtrfs || type == kF2fs || type == kTmpfs;
}

}  // namespace

std::error_code File::FlushFileSystem() noexcept {
    struct statfs fs {};
    if (::fstatfs(handle_, &fs) != 0 || !SyncfsIsHonoured(static_cast<long>(fs.f_type))) {
        return std::make_error_code(std::errc::operation_not_supported);
    }
    return ::syncfs(handle_) == 0 ? std::error_code{} : make_error_code(FileError::NotOnDisk);
}

std::error_code File::NextData(std::uint64_t from, std::uint64_t size, std::uint64_t& start,
                               std::uint64_t& end) noexcept {
    start = end = size;
    if (from >= size) return {};
    const off_t data = ::lseek(handle_, static_cast<off_t>(from), SEEK_DATA);
    if (data < 0) {
        // Only holes are left.
        if (errno == ENXIO) return {};
        // The file system cannot tell: all of it is data.
        if (errno == EINVAL || errno == EOPNOTSUPP) {
            start = from;
            return {};
        }
        return LastError();
    }
    start = std::min<std::uint64_t>(static_cast<std::uint64_t>(data), size);
    const off_t hole = ::lseek(handle_, data, SEEK_HOLE);
    if (hole < 0) return LastError();
    end = std::min<std::uint64_t>(static_cast<std::uint64_t>(hole), size);
    return {};
}

std::error_code File::Seek(std::uint64_t offset) noexcept {
    return ::lseek(handle_, static_cast<off_t>(offset), SEEK_SET) >= 0 ? std::error_code{} : LastError();
}

std::error_code File::Resize(std::uint64_t size) noexcept {
    return ::ftruncate(handle_, static_cast<off_t>(size)) == 0 ? std::error_code{} : LastError();
}

// POSIX file systems leave what was skipped unallocated by themselves.
void File::AllowHoles() noexcept {}

namespace {

std::error_code IdentifyDescriptor(int fd, FileId& id, bool& regular) noexcept {
    id = {};
    regular = false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return LastError();
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.index = static_cast<std::uint64_t>(st.st_ino);
    regular = S_ISREG(st.st_mode);
    return {};
}

}  // namespace

std::error_code File::Identify(FileId& id, bool& regular) const noexcept {
    return IdentifyDescriptor(handle_, id, regular);
}

std::error_code IdentifyStandardStream(StdStream stream, FileId& id, bool& regular) noexcept {
    const int fd = stream == StdStream::Input    ? STDIN_FILENO
                   : stream == StdStream::Output ? STDOUT_FILENO
                                                 : STDERR_FILENO;
    return IdentifyDescriptor(fd, id, regular);
}

std::error_code SyncStandardOutput() noexcept {
    struct stat st {};
    if (::fstat(STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return ::fsync(STDOUT_FILENO) == 0 ? std::error_code{} : make_error_code(FileError::NotOnDisk);
}

std::error_code OpenSourceExclusive(const std::filesystem::path& path, File& out, SourceStamp* stamp) noexcept {
    int fd = -1;
    struct stat st {};
    if (auto ec = OpenRegularLocked(path, O_RDONLY, fd, st)) return ec;
    out = FileAccess::Adopt(fd);
    if (stamp != nullptr) {
        stamp->size = static_cast<std::uint64_t>(st.st_size);
        stamp->mayHaveHoles = static_cast<std::uint64_t>(st.st_blocks) * 512 < stamp->size;
        stamp->mode = st.st_mode & 0777;
        stamp->accessSeconds = st.st_atim.tv_sec;
        stamp->accessNanoseconds = st.st_atim.tv_nsec;
        stamp->writeSeconds = st.st_mtim.tv_sec;
        stamp->writeNanoseconds = st.st_mtim.tv_nsec;
        stamp->owner = st.st_uid;
        stamp->group = st.st_gid;
        stamp->marks = MarksOf(st);
    }
    return {};
}

namespace {

int OpenFilesFolder() noexcept;
bool CanNameUnnamedFiles() noexcept;

class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const noexcept { return fd_; }

private:
    int fd_;
};

// Opens for writing the very file `probe` looked at, never whatever took its
// name since: through /proc where there is one.
int ReopenForWrite(const std::filesystem::path& path, int probe, const struct stat& seen) {
    constexpr int kFlags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    if (CanNameUnnamedFiles()) return ::openat(OpenFilesFolder(), std::to_string(probe).c_str(), kFlags);
    const int fd = ::open(path.c_str(), kFlags | O_NOFOLLOW);
    if (fd < 0) return fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_dev != seen.st_dev || st.st_ino != seen.st_ino) {
        ::close(fd);
        errno = EAGAIN;
        return -1;
    }
    return fd;
}

}  // namespace

// Looked at first without opening it (O_PATH), so that neither a link at the
// name nor a FIFO or device it names is ever opened for writing.
std::error_code OpenExistingForWriteExclusive(const std::filesystem::path& path, File& out, bool& existed) noexcept {
    existed = false;
    try {
        const Descriptor probe(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (probe.get() < 0) return errno == ENOENT ? std::error_code{} : LastError();
        struct stat st {};
        if (::fstat(probe.get(), &st) != 0) return LastError();
        // A link is replaced as a name; what it leads to is never touched.
        if (S_ISLNK(st.st_mode)) {
            existed = true;
            return {};
        }
        if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
        if (!S_ISREG(st.st_mode)) return make_error_code(FileError::NotRegularFile);
        const int fd = ReopenForWrite(path, probe.get(), st);
        if (fd < 0) {
            if ((errno == EACCES || errno == EPERM) && st.st_uid == ::geteuid()) {
                return make_error_code(FileError::OwnReadOnly);
            }
            return LastError();
        }
        File file = FileAccess::Adopt(fd);
        if (auto ec = LockExclusive(fd)) return ec;
        existed = true;
        out = std::move(file);
        return {};
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

std::error_code HoldName(const std::filesystem::path& path, File& out) noexcept {
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return LastError();
    out = FileAccess::Adopt(fd);
    return {};
}

namespace {

// Set by tests to exercise the named fallback on a file system that has none.
std::atomic<bool> g_namedPendingFiles{false};

// The file system has no unnamed files: fall back to a named one.
bool RefusesUnnamed(int err) noexcept { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

// This process's open files as a folder, opened once: naming one through it
// walks one name, its number, rather than four from the root. Open until the
// program ends, as /proc is there until then.
int OpenFilesFolder() noexcept {
    static const Descriptor folder(::open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC));
    return folder.get();
}

// Gives the open file `fd` the name `target`; fails with EEXIST rather than
// replace what is there.
int LinkOpenFile(int fd, const std::filesystem::path& target) {
    return ::linkat(OpenFilesFolder(), std::to_string(fd).c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    auto folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Without /proc an unnamed file could never be named. Asked once: /proc does
// not come and go under a running program.
bool CanNameUnnamedFiles() noexcept {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0 && OpenFilesFolder() >= 0;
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

// A pending file that was just created and not yet locked looks like one
// left behind: it is empty and new. One left behind this young is left for
// the next pass.
constexpr std::chrono::seconds kCreationGrace{5};

bool JustCreated(const struct stat& st) noexcept {
    if (st.st_size != 0) return false;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto latest = std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec);
    return now.tv_sec - latest < kCreationGrace.count();
}

// Removes `name` in `dir` if it is a pending file that no process holds.
void RemoveIfStale(int dir, const char* name) noexcept {
    const Descriptor fd(::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || JustCreated(st)) return;
    // Held: a pass is writing it.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
    // Still the file we locked under that name.
    struct stat now {};
    if (::fstatat(dir, name, &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
        return;
    }
    ::unlinkat(dir, name, 0);
}

}  // namespace

// Named pending files are left behind by a kill: in folders whose file
// system has no unnamed ones, or just as a replacement is renamed into place.
void PendingFile::RemoveLeftovers(const std::filesystem::path& folder) noexcept {
    if (!DueForLeftoverLook(folder)) return;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) return;
    const int dir = ::dirfd(listing.get());
    try {
        // One stream per call: readdir is safe across threads that do not share one.
        while (const dirent* entry = ::readdir(listing.get())) {  // NOLINT(concurrency-mt-unsafe)
            if (IsPendingFileName(entry->d_name)) RemoveIfStale(dir, entry->d_name);
        }
    } catch (const std::bad_alloc&) {
        // Left for another pass.
    }
}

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
        // What a kill left, named pending files, may be in any folder: one
        // being renamed over its target has a name even where unnamed files exist.
        RemoveLeftovers(FolderOf(target));
        for (int attempt = 0; fd < 0 && attempt < kNameAttempts; ++attempt) {
            auto candidate = CandidateName(target);
            // O_EXCL with O_CREAT never follows a link at the last component.
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
            if (fd < 0 && errno != EEXIST) return LastError();
            if (fd >= 0) pending.path_ = std::move(candidate);
        }
        if (fd < 0) return std::make_error_code(std::errc::file_exists);
        pending.file_ = FileAccess::Adopt(fd);
        // A named file is visible: the lock, at once, tells every later pass
        // that it is being written and not left behind by a killed one.
        if (!pending.path_.empty()) {
            if (auto ec = LockExclusive(fd)) return ec;
        }
        if (!umaskKeepsMode && ::fchmod(fd, stamp.mode) != 0) return LastError();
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

std::error_code PendingFile::CommitAsNew(Durability durability) noexcept {
    Seal();
    const bool own = durability == Durability::Own;
    // The bytes before the name: a name that outlives a power cut must not
    // lead to an empty file.
    if (own) {
        if (auto ec = file_.Flush()) return ec;
    }
    try {
        if (path_.empty()) {
            // Fails with EEXIST rather than replace what appeared meanwhile.
            if (LinkOpenFile(FileAccess::Handle(file_), target_) != 0) return LastError();
        } else if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return LastError();
            // No such rename here: the check and the rename are apart, but the
            // file we checked for did not exist a moment ago either.
            struct stat st {};
            if (::lstat(target_.c_str(), &st) == 0) return std::make_error_code(std::errc::file_exists);
            if (::rename(path_.c_str(), target_.c_str()) != 0) return LastError();
        }
        path_.clear();
        if (own) {
            if (auto ec = SyncFolder(FolderOf(target_))) {
                // Not durable, so not done: the name goes again.
                ::unlink(target_.c_str());
                file_.Close();
                return ec;
            }
        }
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
    file_.Close();
    return {};
}

std::error_code PendingFile::CommitReplacing(File& heldTarget, Durability durability) noexcept {
    Seal();
    const bool own = durability == Durability::Own;
    // Replacing a file the user had: the new bytes must be on disk first.
    const std::error_code flushed = own ? file_.Flush() : std::error_code{};
    heldTarget.Close();
    if (flushed) return flushed;
    try {
        // An unnamed file needs a name of its own before it can be renamed
        // over, and with the name the lock that keeps other passes off it.
        if (path_.empty()) {
            if (auto ec = LockExclusive(FileAccess::Handle(file_))) return ec;
        }
        for (int attempt = 0; path_.empty() && attempt < kNameAttempts; ++attempt) {
            auto candidate = CandidateName(target_);
            if (LinkOpenFile(FileAccess::Handle(file_), candidate) == 0) {
                path_ = std::move(candidate);
            } else if (errno != EEXIST) {
                return LastError();
            }
        }
        if (path_.empty()) return std::make_error_code(std::errc::file_exists);
        // On failure the named file stays ours: Discard removes it.
        if (::rename(path_.c_str(), target_.c_str()) != 0) return LastError();
        path_.clear();
        file_.Close();
        if (own) return SyncFolder(FolderOf(target_));
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
    return {};
}

std::error_code SyncFolder(const std::filesystem::path& folder) noexcept {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return make_error_code(FileError::NotOnDisk);
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced ? std::error_code{} : make_error_code(FileError::NotOnDisk);
}

std::size_t FilesABatchMayHold() noexcept {
    constexpr rlim_t kMost = 4096, kKeptForOthers = 64;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < limit.rlim_max) {
        struct rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? kMost * 2 + kKeptForOthers
                                                          : std::min(limit.rlim_max, kMost * 2 + kKeptForOthers);
        if (raised.rlim_cur > limit.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    const rlim_t open = limit.rlim_cur == RLIM_INFINITY ? kMost * 2 + kKeptForOthers : limit.rlim_cur;
    if (open <= kKeptForOthers + 2) return 1;
    // A replacing pass holds the old file as well as the new one.
    return static_cast<std::size_t>(std::min(kMost, (open - kKeptForOthers) / 2));
}

void ReserveOpenFiles(std::size_t count) noexcept {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    const rlim_t most = limit.rlim_cur == RLIM_INFINITY ? count : std::min<rlim_t>(count, limit.rlim_cur);
    if (most < 2) return;
    const Descriptor probe(::open("/", O_PATH | O_CLOEXEC));
    if (probe.get() < 0) return;
    // The lowest free number from `most - 1` on: the table grows to hold it, and stays.
    const Descriptor high(::fcntl(probe.get(), F_DUPFD_CLOEXEC, static_cast<int>(most - 1)));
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

std::error_code File::NameAgain(const std::filesystem::path& path) const noexcept {
    try {
        if (LinkOpenFile(handle_, path) != 0) return LastError();
        return {};
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

std::error_code WhatIsAt(const std::filesystem::path& path, Occupant& occupant) noexcept {
    occupant = Occupant::Nothing;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? std::error_code{} : LastError();
    occupant = S_ISDIR(st.st_mode) ? Occupant::Folder : Occupant::Other;
    return {};
}

}  // namespace z8x::platform
