#include "platform/trash.h"

#include <gio/gio.h>

#include <memory>

namespace z8x::platform {

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const noexcept { g_object_unref(object); }
};
struct GErrorFree {
    void operator()(GError* error) const noexcept { g_error_free(error); }
};

std::error_code FromGio(const GError& error) noexcept {
    if (error.domain != G_IO_ERROR) return std::make_error_code(std::errc::io_error);
    switch (error.code) {
        // GIO's words for "no trash here": no trash folder on that mount and
        // none can be made, or a mount it never trashes on (tmpfs and the like).
        case G_IO_ERROR_NOT_SUPPORTED: return std::make_error_code(std::errc::operation_not_supported);
        case G_IO_ERROR_NOT_FOUND: return std::make_error_code(std::errc::no_such_file_or_directory);
        case G_IO_ERROR_PERMISSION_DENIED: return std::make_error_code(std::errc::permission_denied);
        case G_IO_ERROR_NO_SPACE: return std::make_error_code(std::errc::no_space_on_device);
        default: return std::make_error_code(std::errc::io_error);
    }
}

}  // namespace

// GIO rather than the trash layout by hand: it knows where each mount keeps
// its trash and writes the record file managers read to restore the file.
std::error_code MoveToTrash(const std::filesystem::path& path) noexcept {
    const std::unique_ptr<GFile, GObjectUnref> file(g_file_new_for_path(path.c_str()));
    GError* raw = nullptr;
    if (g_file_trash(file.get(), nullptr, &raw)) return {};
    const std::unique_ptr<GError, GErrorFree> error(raw);
    return error ? FromGio(*error) : std::make_error_code(std::errc::io_error);
}

}  // namespace z8x::platform
