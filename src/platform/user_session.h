#pragma once
// What one user's programs share and no other user may reach: a private
// folder for meeting points, a lock to take turns, and who is on the other
// end of a local socket. POSIX only: on Windows the session and the user's
// SID do this.

#ifndef _WIN32

#include <filesystem>
#include <optional>
#include <system_error>

namespace z8x::platform {

// $XDG_RUNTIME_DIR when it is a folder of ours that only we may enter (as
// the desktop makes it); else a folder of that kind under the temporary
// folder, made if need be. Nothing when neither can be had safely.
std::optional<std::filesystem::path> PrivateRuntimeFolder() noexcept;

// True when the process at the other end of a connected local socket runs as
// the same user as this one.
bool PeerIsThisUser(int socket) noexcept;

// An exclusive lock on a file, held until destroyed; waits for it.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& path) noexcept;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const noexcept { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace z8x::platform

#endif
