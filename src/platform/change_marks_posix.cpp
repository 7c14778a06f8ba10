#include "platform/change_marks_posix.h"

#include <cerrno>

namespace z8x::platform {

File::ChangeMarks MarksOf(const struct stat& st) noexcept {
    File::ChangeMarks marks;
    marks.size = static_cast<std::uint64_t>(st.st_size);
    marks.writeTime = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    marks.writeNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    marks.changeTime = static_cast<std::int64_t>(st.st_ctim.tv_sec);
    marks.changeNanoseconds = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
    return marks;
}

std::error_code File::ReadChangeMarks(ChangeMarks& marks) const noexcept {
    struct stat st {};
    if (::fstat(handle_, &st) != 0) return {errno, std::generic_category()};
    marks = MarksOf(st);
    return {};
}

}  // namespace z8x::platform
