#pragma once
// Texts shown in the controls are kept in the platform's own path encoding, so a
// path goes into a label or the list unchanged, byte for byte.

#include <filesystem>
#include <string>
#include <string_view>

using Text = std::filesystem::path::string_type;

// Whether a unit of a path's text separates its names: '/', and on Windows '\\' too.
constexpr bool IsPathSeparator(Text::value_type unit) {
    if constexpr (sizeof(Text::value_type) == 1) {
        return unit == '/';
    } else {
        return unit == L'/' || unit == L'\\';
    }
}

// Our UI literals are written once, in UTF-8; this gives them in native form.
Text TextFromUtf8(std::string_view utf8);

// Appends `code` to `out` in UTF-8.
void AppendUtf8(std::string& out, char32_t code);
// A name as UTF-8 for a message: bytes pass as they are on Linux, where names
// are bytes; on Windows UTF-16 that is not text becomes U+FFFD.
std::string Utf8ForMessage(const Text& text);
