#pragma once
// The few things tests need from the OS that the product's platform layer does
// not offer.

#include <cstdint>
#include <filesystem>
#include <functional>

namespace testing_support {

#ifndef _WIN32
bool RunningAsRoot();
bool MakeFifo(const std::filesystem::path& path);
// True once a writer has come to the FIFO that the descriptor `reader` waits on
// (and perhaps gone).
bool WriterCame(int reader);
// Root ignores permission bits, so permission cases rerun the current test as
// an unprivileged user (uid 65534). Returns the child's exit status.
int RerunCurrentTestUnprivileged();
// Runs `body` in a forked child whose files may not grow past `limit` bytes;
// writes beyond it fail (EFBIG). Returns what `body` returned, or -1.
int RunWithFileSizeLimit(std::uint64_t limit, const std::function<int()>& body);
std::uint32_t PermissionBits(const std::filesystem::path& path);
// Bytes the file takes on disk: holes take none.
std::uint64_t AllocatedBytes(const std::filesystem::path& path);
#else
// Whether the file carries the hidden attribute.
bool IsHidden(const std::filesystem::path& path);
#endif

}  // namespace testing_support
