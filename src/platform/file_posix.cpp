#include "platform/file.h"

#include "platform/errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace z8x::platform {

namespace {

std::error_code LastError() noexcept { return {errno, std::generic_category()}; }

// Opening never blocks (a FIFO without a writer would), and only regular
// files pass; the lock is exclusive and refused at once when someone holds it.
std::error_code OpenRegularLocked(const std::filesystem::path& path, int access, int& fd) noexcept {
    fd = ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return LastError();
    auto fail = [&fd](std::error_code ec) {
        ::close(fd);
        fd = -1;
        return ec;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(LastError());
    if (S_ISDIR(st.st_mode)) return fail(std::make_error_code(std::errc::is_a_directory));
    if (!S_ISREG(st.st_mode)) return fail(make_error_code(FileError::NotRegularFile));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        return fail(err == EWOULDBLOCK ? make_error_code(FileError::InUse) : std::error_code{err, std::generic_category()});
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(LastError());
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

std::error_code OpenSourceExclusive(const std::filesystem::path& path, File& out) noexcept {
    int fd = -1;
    if (auto ec = OpenRegularLocked(path, O_RDONLY, fd)) return ec;
    out = FileAccess::Adopt(fd);
    return {};
}

std::error_code OpenExistingForWriteExclusive(const std::filesystem::path& path, File& out,
                                              bool& existed) noexcept {
    existed = false;
    int fd = -1;
    if (auto ec = OpenRegularLocked(path, O_WRONLY, fd)) {
        // Nothing there yet: the pass will create it.
        if (ec == std::errc::no_such_file_or_directory) return {};
        return ec;
    }
    existed = true;
    out = FileAccess::Adopt(fd);
    return {};
}

void PendingFile::Discard() noexcept {
    if (!path_.empty()) {
        ::unlink(path_.c_str());
        path_.clear();
    }
    file_.Close();
}

std::error_code PendingFile::Create(const std::filesystem::path& target, const File& permissionsFrom,
                                    PendingFile& out) noexcept {
    struct stat st {};
    if (::fstat(FileAccess::Handle(permissionsFrom), &st) != 0) return LastError();
    const mode_t mode = st.st_mode & 0777;
    try {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            auto candidate = CandidateName(target);
            // O_EXCL with O_CREAT never follows a link at the last component.
            const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  S_IRUSR | S_IWUSR);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                return LastError();
            }
            PendingFile pending;
            pending.file_ = FileAccess::Adopt(fd);
            pending.path_ = std::move(candidate);
            pending.target_ = target;
            // Set after creation: the umask must not widen or narrow the source's bits.
            if (::fchmod(fd, mode) != 0) return LastError();
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return LastError();
            out = std::move(pending);
            return {};
        }
        return std::make_error_code(std::errc::file_exists);
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

std::error_code PendingFile::CommitReplacing(File& heldTarget) noexcept {
    if (heldTarget.IsOpen()) {
        // Replacing a file the user had: make sure the new bytes are on disk first.
        if (auto ec = file_.Flush()) return ec;
    }
    if (::rename(path_.c_str(), target_.c_str()) != 0) return LastError();
    path_.clear();
    file_.Close();
    heldTarget.Close();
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
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            return err == EWOULDBLOCK ? make_error_code(FileError::InUse) : std::error_code{err, std::generic_category()};
        }
        isRegular = true;
    } else if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) {
        return make_error_code(FileError::NotRegularFile);
    }
    out = std::move(file);
    return {};
}

}  // namespace z8x::platform
