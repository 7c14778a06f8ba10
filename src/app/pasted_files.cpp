#include "app/pasted_files.h"

#include <array>
#include <cstdint>

#include "app/file_uri.h"

namespace {

constexpr const char* kGnomeCopied = "x-special/gnome-copied-files";
constexpr const char* kPlainText = "text/plain";
constexpr const char* kUriList = "text/uri-list";
constexpr const char* kDropFiles = "CF_HDROP";
constexpr std::array<const char*, 4> kTypes{kGnomeCopied, kPlainText, kUriList, kDropFiles};

constexpr std::string_view kNautilusHeader = "x-special/nautilus-clipboard";

std::vector<std::string_view> Lines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

// One URI a line; '#' starts a comment (RFC 2483).
std::vector<Text> PathsOfUriLines(std::span<const std::string_view> lines, std::string_view thisHost) {
    std::vector<Text> paths;
    for (const std::string_view line : lines) {
        if (line.empty() || line.front() == '#') continue;
        if (auto path = PathOfFileUri(line, thisHost)) paths.push_back(std::move(*path));
    }
    return paths;
}

// "copy" or "cut" first, then the URIs.
std::vector<Text> PathsOfCopiedFiles(std::span<const std::string_view> lines, std::string_view thisHost) {
    if (lines.empty() || (lines.front() != "copy" && lines.front() != "cut")) return {};
    return PathsOfUriLines(lines.subspan(1), thisHost);
}

std::uint32_t Word(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

Text TextOfUtf16(std::u16string_view units) {
    if constexpr (sizeof(Text::value_type) == 2) {
        return Text(units.begin(), units.end());
    } else {
        std::string utf8;
        for (std::size_t i = 0; i < units.size(); ++i) {
            char32_t code = units[i];
            if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                units[i + 1] <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
            } else if (code >= 0xD800 && code <= 0xDFFF) {
                code = 0xFFFD;
            }
            AppendUtf8(utf8, code);
        }
        return Text(utf8.begin(), utf8.end());
    }
}

// DROPFILES: the offset of the names (4 bytes), a point (8), two flags (4
// each; the second: the names are UTF-16), then each name ended by a NUL and
// the list by another. Names of one byte a character are read as UTF-8.
std::vector<Text> PathsOfDropFiles(std::string_view bytes) {
    constexpr std::size_t kHeader = 20;
    if (bytes.size() < kHeader) return {};
    const std::size_t start = Word(bytes, 0);
    const bool wide = Word(bytes, 16) != 0;
    if (start < kHeader || start > bytes.size()) return {};
    std::vector<Text> paths;
    if (wide) {
        std::u16string units;
        for (std::size_t at = start; at + 1 < bytes.size(); at += 2) {
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                                  (static_cast<unsigned char>(bytes[at + 1]) << 8)));
        }
        std::u16string_view rest = units;
        while (!rest.empty() && rest.front() != u'\0') {
            const std::size_t end = rest.find(u'\0');
            if (end == std::u16string_view::npos) return {};  // cut short: no list
            paths.push_back(TextOfUtf16(rest.substr(0, end)));
            rest.remove_prefix(end + 1);
        }
    } else {
        std::string_view rest = bytes.substr(start);
        while (!rest.empty() && rest.front() != '\0') {
            const std::size_t end = rest.find('\0');
            if (end == std::string_view::npos) return {};
            paths.push_back(TextFromUtf8(rest.substr(0, end)));
            rest.remove_prefix(end + 1);
        }
    }
    return paths;
}

std::vector<Text> PathsOf(const ClipboardFormat& format, std::string_view thisHost) {
    if (format.type == kDropFiles) return PathsOfDropFiles(format.bytes);
    const std::vector<std::string_view> lines = Lines(format.bytes);
    if (format.type == kGnomeCopied) return PathsOfCopiedFiles(lines, thisHost);
    if (format.type == kUriList) return PathsOfUriLines(lines, thisHost);
    if (format.type == kPlainText && !lines.empty() && lines.front() == kNautilusHeader) {
        return PathsOfCopiedFiles(std::span(lines).subspan(1), thisHost);
    }
    return {};
}

}  // namespace

std::span<const char* const> ClipboardFileTypes() { return kTypes; }

std::vector<Text> PathsFromClipboard(const std::vector<ClipboardFormat>& offered, std::string_view thisHost) {
    for (const char* type : kTypes) {
        for (const ClipboardFormat& format : offered) {
            if (format.type != type) continue;
            if (auto paths = PathsOf(format, thisHost); !paths.empty()) return paths;
        }
    }
    return {};
}
