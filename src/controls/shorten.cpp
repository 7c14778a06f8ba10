#include "controls/shorten.h"

#include "text/characters.h"

#include <cstddef>
#include <vector>

namespace {

const Text& Ellipsis() {
    static const Text ellipsis = TextFromUtf8("…");
    return ellipsis;
}

bool IsSeparator(Text::value_type c) {
    if constexpr (sizeof(Text::value_type) == 1) {
        return c == '/';
    } else {
        return c == L'/' || c == L'\\';
    }
}

// Where each character of `text` starts, and its end: cuts count characters,
// so a path shortens alike in UTF-8 and in UTF-16, and never splits one.
std::vector<std::size_t> CharacterStarts(const Text& text) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) starts.push_back(at);
    starts.push_back(text.size());
    return starts;
}

// `part` with `drop` characters taken from its middle and an ellipsis in their place.
Text CutMiddle(const Text& part, const std::vector<std::size_t>& starts, std::size_t drop) {
    const std::size_t characters = starts.size() - 1;
    const std::size_t keep = characters - drop;
    const std::size_t head = (keep + 1) / 2;
    const std::size_t tailFrom = characters - (keep - head);
    return part.substr(0, starts[head]) + Ellipsis() + part.substr(starts[tailFrom]);
}

// The least drop in [1, size] for which `make(drop)` fits, or size + 1 if none does.
template <typename Make>
std::size_t LeastFittingDrop(std::size_t size, const Make& make, const FitsWidth& fits) {
    std::size_t low = 1, high = size + 1;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (fits(make(mid))) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

}  // namespace

Text ShortenPath(const Text& text, const FitsWidth& fits) {
    if (fits(text)) return text;
    std::size_t nameAt = text.size();
    while (nameAt > 0 && !IsSeparator(text[nameAt - 1])) --nameAt;
    const Text folders = text.substr(0, nameAt);
    const Text name = text.substr(nameAt);

    if (!folders.empty()) {
        // The separator before the name stays: "/home/…/name".
        const Text inner = folders.substr(0, folders.size() - 1);
        const Text separator = folders.substr(folders.size() - 1);
        const auto starts = CharacterStarts(inner);
        const auto withFolders = [&](std::size_t drop) { return CutMiddle(inner, starts, drop) + separator + name; };
        const std::size_t drop = LeastFittingDrop(starts.size() - 1, withFolders, fits);
        if (drop < starts.size()) return withFolders(drop);
    }
    // Still shows that folders were there: "…/".
    const Text lead = folders.empty() ? Text{} : Ellipsis() + folders.back();
    const auto starts = CharacterStarts(name);
    const auto withName = [&](std::size_t drop) { return lead + CutMiddle(name, starts, drop); };
    const std::size_t drop = LeastFittingDrop(starts.size() - 1, withName, fits);
    return drop < starts.size() ? withName(drop) : Ellipsis();
}
