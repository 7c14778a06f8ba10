#include "platform/file.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace z8x::platform {

std::error_code File::ReadChangeMarks(ChangeMarks& marks) const noexcept {
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(handle_, FileBasicInfo, &basic, sizeof basic)) {
        return {static_cast<int>(::GetLastError()), std::system_category()};
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle_, &size)) return {static_cast<int>(::GetLastError()), std::system_category()};
    marks.size = static_cast<std::uint64_t>(size.QuadPart);
    marks.writeTime = basic.LastWriteTime.QuadPart;
    marks.changeTime = basic.ChangeTime.QuadPart;
    return {};
}

}  // namespace z8x::platform
