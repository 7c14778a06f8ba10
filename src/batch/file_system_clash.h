#pragma once
// Whether the file system takes an entry's destination, or the entry itself,
// as another queued entry's file: names in another letter case on a folder
// that ignores case (vfat, exFAT, NTFS, ext4 casefold), whatever the
// platform. Decided by the identity of the files there, not by their names.
//
// Threads: the worker's.

#include <filesystem>

#include "controls/file_queue.h"

// True when `path` would be written over another entry of `queue`'s file, or
// another's pass over `path`. A few looks in the sorted list and a few
// looks at the disk, however long the queue.
bool ClashesOnFileSystem(const FileQueue& queue, const std::filesystem::path& path);
