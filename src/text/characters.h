#pragma once
// Characters in names that need not be valid text. A well-formed UTF-8
// sequence (as the Unicode standard's table of well-formed sequences has it:
// no overlong forms, no surrogates, nothing past U+10FFFF) or a UTF-16
// surrogate pair is one character; every unit outside one is a character by
// itself. The name rules, the command line's messages and terminal widths,
// and the windows' shortened paths all count and decode this way.

#include <cstddef>
#include <string>
#include <string_view>

template <typename Unit>
constexpr std::size_t CharacterLength(std::basic_string_view<Unit> text, std::size_t at) {
    const std::size_t left = text.size() - at;
    if constexpr (sizeof(Unit) == 1) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
        const auto in = [](unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; };
        const unsigned char lead = byte(0);
        std::size_t length = 1;
        unsigned char low = 0x80;  // the second byte's range, narrowed for some leads
        unsigned char high = 0xBF;
        if (in(lead, 0xC2, 0xDF)) {
            length = 2;
        } else if (in(lead, 0xE0, 0xEF)) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // overlong below
            if (lead == 0xED) high = 0x9F;  // surrogates above
        } else if (in(lead, 0xF0, 0xF4)) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // overlong below
            if (lead == 0xF4) high = 0x8F;  // past U+10FFFF above
        }
        if (length == 1 || left < length || !in(byte(1), low, high)) return 1;
        for (std::size_t i = 2; i < length; ++i) {
            if (!in(byte(i), 0x80, 0xBF)) return 1;
        }
        return length;
    } else {
        const auto unit = static_cast<char16_t>(text[at]);
        if (unit >= 0xD800 && unit <= 0xDBFF && left >= 2) {
            const auto next = static_cast<char16_t>(text[at + 1]);
            if (next >= 0xDC00 && next <= 0xDFFF) return 2;
        }
        return 1;
    }
}

template <typename Unit, typename Traits, typename Allocator>
constexpr std::size_t CharacterLength(const std::basic_string<Unit, Traits, Allocator>& text, std::size_t at) {
    return CharacterLength(std::basic_string_view<Unit>(text.data(), text.size()), at);
}

// The code point of the character at `at`, which is `length` units long as
// CharacterLength gives it. A unit that is a character by itself (a stray byte,
// a lone surrogate) gives its own value.
template <typename Unit>
constexpr char32_t CodePointAt(std::basic_string_view<Unit> text, std::size_t at, std::size_t length) {
    if constexpr (sizeof(Unit) == 1) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (length == 1) return lead;
        char32_t code = lead & (0x7Fu >> length);
        for (std::size_t i = 1; i < length; ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
        return code;
    } else {
        const auto unit = static_cast<char16_t>(text[at]);
        if (length == 1) return unit;
        return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
               (static_cast<char16_t>(text[at + 1]) - 0xDC00u);
    }
}
