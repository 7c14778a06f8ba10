#include "platform/user_session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace z8x::platform {

namespace {

// A real folder (not a link to one) that this user owns and nobody else may enter.
bool IsPrivateFolder(const std::filesystem::path& folder) noexcept {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

}  // namespace

std::optional<std::filesystem::path> PrivateRuntimeFolder() noexcept {
    try {
        // Nothing in the program sets the environment.
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");  // NOLINT(concurrency-mt-unsafe)
            runtime != nullptr && *runtime == '/') {
            if (IsPrivateFolder(runtime)) return std::filesystem::path(runtime);
        }
        std::error_code ec;
        const auto folder = std::filesystem::temp_directory_path(ec) / ("z8x33-" + std::to_string(::geteuid()));
        if (ec) return std::nullopt;
        // Someone else may have made it first, to listen in: then it is not ours.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
        if (!IsPrivateFolder(folder)) return std::nullopt;
        return folder;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool PeerIsThisUser(int socket) noexcept {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
}

FileLock::FileLock(const std::filesystem::path& path) noexcept {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace z8x::platform
