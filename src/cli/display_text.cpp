#include "display_text.h"

#include <cstdint>

#include "text/characters.h"
#include "text/text.h"

namespace {

void AppendOctal(std::string& out, unsigned value) {
    out += '\\';
    out += static_cast<char>('0' + ((value >> 6) & 7));
    out += static_cast<char>('0' + ((value >> 3) & 7));
    out += static_cast<char>('0' + (value & 7));
}

void AppendHex4(std::string& out, unsigned value) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += "0123456789abcdef"[(value >> shift) & 0xF];
}

// C0 controls and DEL, as ls --quoting-style=escape writes them.
bool AppendControl(std::string& out, char32_t code) {
    if (code >= 0x20 && code != 0x7F) return false;
    switch (code) {
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\v': out += "\\v"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default: AppendOctal(out, static_cast<unsigned>(code)); break;
    }
    return true;
}

// C1 controls (U+0080 to U+009F) move terminals too.
bool IsC1Control(char32_t code) { return code >= 0x80 && code <= 0x9F; }

// One character: shown as itself unless a terminal would act on it.
void AppendCharacter(std::string& out, char32_t code) {
    if (AppendControl(out, code)) return;
    if (IsC1Control(code)) return AppendHex4(out, static_cast<unsigned>(code));
    AppendUtf8(out, code);
}

// Used where native names are bytes (POSIX).
[[maybe_unused]] std::string DisplayUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharacterLength(text, at);
        const auto lead = static_cast<unsigned char>(text[at]);
        if (length == 1 && lead >= 0x80) {
            AppendOctal(out, lead);
        } else {
            AppendCharacter(out, CodePointAt(text, at, length));
        }
        at += length;
    }
    return out;
}

// Used where native names are UTF-16 (Windows).
[[maybe_unused]] std::string DisplayUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharacterLength(text, at);
        const char32_t unit = text[at];
        if (length == 2) {
            AppendCharacter(out, CodePointAt(text, at, length));
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendHex4(out, static_cast<unsigned>(unit));
        } else {
            AppendCharacter(out, unit);
        }
        at += length;
    }
    return out;
}

}  // namespace

std::string DisplayText(NativeView text) {
    if constexpr (sizeof(NativeString::value_type) == 1) {
        return DisplayUtf8(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    } else {
        return DisplayUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
    }
}
