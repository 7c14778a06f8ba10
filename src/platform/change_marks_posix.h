#pragma once

#include <sys/stat.h>

#include "platform/file.h"

namespace z8x::platform {

// The change marks a look at a file gave.
File::ChangeMarks MarksOf(const struct stat& st) noexcept;

}  // namespace z8x::platform
