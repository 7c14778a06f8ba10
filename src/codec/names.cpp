#include "codec/names.h"

#include <string_view>
#include <vector>

namespace {

using Native = std::filesystem::path::string_type;
using Unit = Native::value_type;

// Length in units of the character that starts at `at`. A well-formed UTF-8
// sequence (or a UTF-16 surrogate pair) is one character; any unit that is not
// part of one (a stray continuation byte, a truncated, overlong or surrogate
// sequence, a lone surrogate) is a character by itself. Counting it any other
// way drops a different number of bytes than characters, and a name that
// restores to another file's name overwrites that file.
std::size_t CharacterLength(const Native& text, std::size_t at) {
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

// Where the last `count` characters begin, or npos when the text has fewer.
std::size_t StartOfLastCharacters(const Native& text, std::size_t count) {
    // From the front: only then is every unit's role known for certain.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) starts.push_back(at);
    if (starts.size() < count) return Native::npos;
    return starts[starts.size() - count];
}

constexpr bool IsLetter(Unit u, char lower) {
    return u == static_cast<Unit>(lower) || u == static_cast<Unit>(lower - 'a' + 'A');
}

}  // namespace

std::filesystem::path ScrambledName(const std::filesystem::path& path) {
    Native name = path.native();
    name += static_cast<Unit>('.');
    name += static_cast<Unit>('z');
    name += static_cast<Unit>('8');
    name += static_cast<Unit>('x');
    return name;
}

std::filesystem::path RestoredName(const std::filesystem::path& path) {
    const Native& text = path.native();
    const std::size_t end = StartOfLastCharacters(text, 4);
    if (end == Native::npos) return {};
    return Native(text, 0, end);
}

int HasScrambledExtension(const std::filesystem::path& path) {
    // Three ASCII units at the end are three whole characters in any encoding.
    const Native& text = path.native();
    if (text.size() < 3) return 0;
    const Unit* last = text.data() + text.size() - 3;
    return IsLetter(last[0], 'z') && last[1] == static_cast<Unit>('8') && IsLetter(last[2], 'x') ? 1 : 0;
}
