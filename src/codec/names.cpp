#include "codec/names.h"

#include "text/characters.h"

#include <string_view>
#include <vector>

namespace {

using Native = std::filesystem::path::string_type;
using Unit = Native::value_type;

// Where the last `count` characters begin, or npos when the text has fewer.
// Counted by CharacterLength: a name that drops a different number
// of bytes than characters restores onto another file's name.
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
