#include "ui/win32/drop_files.h"

namespace {

constexpr UINT kQueryCount = 0xFFFFFFFF;

std::wstring DroppedPath(HDROP drop, UINT index) {
    // The length excludes the terminator, which DragQueryFileW still writes.
    const UINT length = ::DragQueryFileW(drop, index, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    path.resize(::DragQueryFileW(drop, index, path.data(), length + 1));
    return path;
}

}  // namespace

std::vector<std::wstring> DroppedPaths(HDROP drop) {
    const UINT count = ::DragQueryFileW(drop, kQueryCount, nullptr, 0);
    std::vector<std::wstring> paths;
    paths.reserve(count);
    for (UINT i = 0; i < count; ++i) paths.push_back(DroppedPath(drop, i));
    return paths;
}
