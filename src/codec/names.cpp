#include "codec/names.h"

#include <string_view>

namespace {

using Native = std::filesystem::path::string_type;
using Unit = Native::value_type;

// Where the character that ends just before `end` starts.
std::size_t PreviousCharacterStart(const Native& text, std::size_t end) {
    std::size_t at = end - 1;
    if constexpr (sizeof(Unit) == 1) {
        // Skip UTF-8 continuation bytes back to the lead byte (at most three).
        for (int steps = 0; at > 0 && steps < 3 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; ++steps) {
            --at;
        }
    } else if constexpr (sizeof(Unit) == 2) {
        const auto unit = static_cast<char16_t>(text[at]);
        if (unit >= 0xDC00 && unit <= 0xDFFF && at > 0) {
            const auto lead = static_cast<char16_t>(text[at - 1]);
            if (lead >= 0xD800 && lead <= 0xDBFF) --at;
        }
    }
    return at;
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
    std::size_t end = text.size();
    for (int dropped = 0; dropped < 4; ++dropped) {
        if (end == 0) return {};
        end = PreviousCharacterStart(text, end);
    }
    return Native(text, 0, end);
}

int HasScrambledExtension(const std::filesystem::path& path) {
    // Three ASCII units at the end are three whole characters in any encoding.
    const Native& text = path.native();
    if (text.size() < 3) return 0;
    const Unit* last = text.data() + text.size() - 3;
    return IsLetter(last[0], 'z') && last[1] == static_cast<Unit>('8') && IsLetter(last[2], 'x') ? 1 : 0;
}
