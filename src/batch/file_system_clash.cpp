#include "batch/file_system_clash.h"

#include <vector>

#include "codec/names.h"
#include "platform/file_identity.h"

namespace {

using z8x::platform::FileId;

std::filesystem::path WrittenBy(const std::filesystem::path& path) {
    return HasScrambledExtension(path) ? RestoredName(path) : ScrambledName(path);
}

bool Identify(const std::filesystem::path& path, FileId& id) { return !z8x::platform::IdentifyPath(path, id); }

}  // namespace

bool ClashesOnFileSystem(const FileQueue& queue, const std::filesystem::path& path) {
    FileId self;
    if (!Identify(path, self)) return false;  // its pass will say why
    FileId overwritten;
    const bool destinationExists = Identify(WrittenBy(path), overwritten);
    // The entries whose names differ from these in letter case alone: the
    // only ones a folder that ignores case can take for them.
    std::vector<Text> others = queue.TextsLike(ScrambledName(path).native());
    if (HasScrambledExtension(path)) {
        const std::vector<Text> originals = queue.TextsLike(RestoredName(path).native());
        others.insert(others.end(), originals.begin(), originals.end());
    }
    for (const Text& other : others) {
        if (other == path.native()) continue;
        FileId id;
        if (!Identify(other, id) || id == self) continue;  // the same file queued again is no clash
        if (destinationExists && id == overwritten) return true;
        FileId itsDestination;
        if (Identify(WrittenBy(other), itsDestination) && itsDestination == self) return true;
    }
    return false;
}
