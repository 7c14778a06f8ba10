#include "batch/written_files.h"

#include <mutex>
#include <unordered_set>

#include "platform/file_identity.h"

namespace {

std::mutex g_mutex;
std::unordered_set<z8x::platform::FileId, z8x::platform::FileIdHash> g_written;  // under g_mutex

}  // namespace

void NoteWritten(const std::filesystem::path& written) {
    z8x::platform::FileId id;
    if (z8x::platform::IdentifyPath(written, id)) return;  // gone already: nothing to keep out
    std::lock_guard lock(g_mutex);
    g_written.insert(id);
}

bool WasWritten(const z8x::platform::FileId& id) {
    std::lock_guard lock(g_mutex);
    return g_written.count(id) != 0;
}

void ForgetWritten() {
    std::lock_guard lock(g_mutex);
    g_written.clear();
}
