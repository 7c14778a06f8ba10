#include "progress_line.h"

#include <cstdio>
#include <vector>

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds{100};
// Erase to the end of the line, so a shorter line leaves nothing of a longer one.
constexpr const char* kEraseToEnd = "\x1b[K";

std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1) return lead;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return code;
}

// Hangul, CJK, full-width forms: the ranges terminals draw two columns wide.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x20000 && c <= 0x3FFFD);
}

struct Glyph {
    std::size_t at;
    std::size_t length;
    std::size_t width;
};

std::vector<Glyph> Glyphs(std::string_view text) {
    std::vector<Glyph> glyphs;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
        if (at + length > text.size()) length = text.size() - at;
        glyphs.push_back({at, length, IsWide(DecodeAt(text, at, length)) ? 2u : 1u});
        at += length;
    }
    return glyphs;
}

std::string Printf(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string FormatDuration(double seconds) {
    const auto total = static_cast<long long>(seconds + 0.5);
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    }
    return text;
}

std::string Statistics(std::uint64_t done, std::optional<std::uint64_t> total, double seconds) {
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const std::string speed = rate > 0 ? Printf("%.0f MB/s", rate / 1e6) : std::string("-- MB/s");
    if (!total) return FormatBytes(done) + "  " + speed;

    const double percent = *total == 0 ? 100 : static_cast<double>(done * 100 / *total);
    const std::string line =
        Printf("%3.0f%%", percent) + "  " + FormatBytes(done) + " / " + FormatBytes(*total) + "  " + speed;
    if (done >= *total) return line;
    const std::string left = rate > 0 ? FormatDuration(static_cast<double>(*total - done) / rate) : "--:--";
    return line + "  " + left + " left";
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (const auto& glyph : Glyphs(text)) width += glyph.width;
    return width;
}

std::string FitFromLeft(std::string_view text, std::size_t columns) {
    if (DisplayWidth(text) <= columns) return std::string(text);
    constexpr std::string_view kEllipsis = "...";
    if (columns <= kEllipsis.size()) return std::string(kEllipsis.substr(0, columns));
    const auto glyphs = Glyphs(text);
    std::size_t width = kEllipsis.size();
    std::size_t start = text.size();
    for (auto it = glyphs.rbegin(); it != glyphs.rend() && width + it->width <= columns; ++it) {
        width += it->width;
        start = it->at;
    }
    return std::string(kEllipsis) + std::string(text.substr(start));
}

std::string FormatBytes(std::uint64_t bytes) {
    const auto value = static_cast<double>(bytes);
    if (bytes < 1000) return std::to_string(bytes) + " B";
    if (value < 1e6) return Printf("%.1f kB", value / 1e3);
    if (value < 1e9) return Printf("%.1f MB", value / 1e6);
    return Printf("%.2f GB", value / 1e9);
}

std::string FormatProgress(std::string_view name, std::uint64_t done, std::optional<std::uint64_t> total,
                           std::chrono::duration<double> elapsed, std::size_t columns) {
    const std::string stats = Statistics(done, total, elapsed.count());
    constexpr std::size_t kGap = 2;
    if (columns == 0) return std::string(name) + std::string(kGap, ' ') + stats;
    // The last column stays free: writing into it wraps some terminals to a new line.
    const std::size_t usable = columns - 1;
    if (stats.size() + kGap >= usable) return FitFromLeft(stats, usable);
    return FitFromLeft(name, usable - stats.size() - kGap) + std::string(kGap, ' ') + stats;
}

ProgressLine::ProgressLine(std::ostream& err, std::size_t columns, Clock clock)
    : err_(err), columns_(columns), clock_(std::move(clock)) {}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Begin(std::string name) {
    name_ = std::move(name);
    started_ = clock_();
    lastDrawn_.reset();
}

void ProgressLine::Update(std::uint64_t done, std::optional<std::uint64_t> total) {
    const auto now = clock_();
    const bool atEnd = total && done >= *total;
    if (lastDrawn_ && now - *lastDrawn_ < kRedrawEvery && !atEnd) return;
    lastDrawn_ = now;
    err_ << '\r' << FormatProgress(name_, done, total, now - started_, columns_) << kEraseToEnd << std::flush;
    shown_ = true;
}

void ProgressLine::Clear() {
    if (!shown_) return;
    err_ << '\r' << kEraseToEnd << std::flush;
    shown_ = false;
}
