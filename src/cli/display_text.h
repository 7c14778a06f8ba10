#pragma once
// Names as messages and the progress line show them: UTF-8, one line, nothing
// a terminal would act on.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "text/characters.h"

// A path or argument in the system's own encoding: UTF-8 bytes on POSIX, UTF-16 on Windows.
using NativeString = std::filesystem::path::string_type;
using NativeView = std::basic_string_view<NativeString::value_type>;

// `text` as UTF-8 with control characters escaped as ls does (\n, \t, \033),
// and what is not well-formed shown as escapes too: a stray byte as \251, a
// lone surrogate as \udc80.
std::string DisplayText(NativeView text);

inline std::string DisplayName(const std::filesystem::path& path) { return DisplayText(path.native()); }
