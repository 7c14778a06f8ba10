#include "text/text.h"

#include "text/characters.h"

Text TextFromUtf8(std::string_view utf8) {
    if constexpr (sizeof(Text::value_type) == 1) {
        return Text(utf8.begin(), utf8.end());
    } else {
        // UTF-8 to UTF-16. Our literals are well formed; a stray byte becomes U+FFFD.
        Text out;
        out.reserve(utf8.size());
        for (std::size_t at = 0; at < utf8.size();) {
            const std::size_t length = CharacterLength(utf8, at);
            char32_t code = CodePointAt(utf8, at, length);
            if (length == 1 && code >= 0x80) code = 0xFFFD;
            at += length;
            if (code >= 0x10000) {
                code -= 0x10000;
                out.push_back(static_cast<Text::value_type>(0xD800 + (code >> 10)));
                out.push_back(static_cast<Text::value_type>(0xDC00 + (code & 0x3FF)));
            } else {
                out.push_back(static_cast<Text::value_type>(code));
            }
        }
        return out;
    }
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

namespace {

template <typename Unit>
std::string Utf8OfUnits(const std::basic_string<Unit>& text) {
    if constexpr (sizeof(Unit) == 1) {
        return text;
    } else {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char32_t code = static_cast<char16_t>(text[i]);
            const char32_t next = i + 1 < text.size() ? static_cast<char16_t>(text[i + 1]) : 0;
            if (code >= 0xD800 && code <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
                ++i;
            } else if (code >= 0xD800 && code <= 0xDFFF) {
                code = 0xFFFD;
            }
            AppendUtf8(out, code);
        }
        return out;
    }
}

}  // namespace

std::string Utf8ForMessage(const Text& text) { return Utf8OfUnits(text); }
