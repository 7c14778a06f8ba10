#include "text_width.h"

#include <vector>

#include "text/characters.h"

namespace {

constexpr std::string_view kEllipsis = "...";

// Hangul, CJK, full-width forms, emoji: the ranges terminals draw two columns wide.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

struct Glyph {
    std::size_t at;
    std::size_t length;
    std::size_t width;
};

std::vector<Glyph> Glyphs(std::string_view text) {
    std::vector<Glyph> glyphs;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharacterLength(text, at);
        glyphs.push_back({at, length, IsWide(CodePointAt(text, at, length)) ? 2u : 1u});
        at += length;
    }
    return glyphs;
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (const auto& glyph : Glyphs(text)) width += glyph.width;
    return width;
}

std::string FitEnd(std::string_view text, std::size_t columns) {
    std::size_t width = 0;
    std::size_t end = 0;
    for (const auto& glyph : Glyphs(text)) {
        if (width + glyph.width > columns) break;
        width += glyph.width;
        end = glyph.at + glyph.length;
    }
    return std::string(text.substr(0, end));
}

std::string FitMiddle(std::string_view text, std::size_t columns) {
    if (DisplayWidth(text) <= columns) return std::string(text);
    if (columns <= kEllipsis.size()) return std::string(kEllipsis.substr(0, columns));
    const auto glyphs = Glyphs(text);
    const std::size_t room = columns - kEllipsis.size();
    // The end first, up to half (a wide character may pass it by a column); the
    // start takes what is left.
    const std::size_t tailRoom = (room + 1) / 2;
    std::size_t tailWidth = 0;
    std::size_t tailStart = text.size();
    for (auto it = glyphs.rbegin(); it != glyphs.rend() && tailWidth + it->width <= tailRoom + it->width - 1; ++it) {
        tailWidth += it->width;
        tailStart = it->at;
    }
    const std::string head = FitEnd(text.substr(0, tailStart), room - tailWidth);
    return head + std::string(kEllipsis) + std::string(text.substr(tailStart));
}
