#include "progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "i18n/translate.h"
#include "text_width.h"

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds{100};
// Erase to the end of the line, so a shorter line leaves nothing of a longer one.
constexpr const char* kEraseToEnd = "\x1b[K";
constexpr std::string_view kGap = "  ";
// Below this the name is worth more than the byte counts, speed or time left.
constexpr std::size_t kNameColumnsWanted = 20;

std::string Printf(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string FormatDuration(double seconds) {
    const long long total = std::llround(seconds);
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    }
    return text;
}

std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (const auto& field : fields) line += (line.empty() ? "" : std::string(kGap)) + field;
    return line;
}

// The statistics from richest to barest: each drops the last field of the one before.
std::vector<std::string> StatisticsByWidth(std::uint64_t done, std::optional<std::uint64_t> total, double seconds) {
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const std::string speed = rate > 0 ? Printf("%.0f MB/s", rate / 1e6) : std::string("-- MB/s");
    std::vector<std::string> fields;
    if (!total) {
        fields = {FormatBytes(done), speed};
    } else {
        // Rounded down: 100 % only once the last byte is done.
        const double percent = *total == 0 ? 100
                                           : std::floor(static_cast<double>(done) * 100 / static_cast<double>(*total));
        fields = {Printf("%3.0f%%", percent), FormatBytes(done) + " / " + FormatBytes(*total), speed};
        if (done < *total) {
            fields.push_back(
                TrFormat("%s left", {rate > 0 ? FormatDuration(static_cast<double>(*total - done) / rate) : "--:--"}));
        }
    }
    std::vector<std::string> variants;
    for (std::size_t count = fields.size(); count > 0; --count) {
        variants.push_back(Join({fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(count)}));
    }
    return variants;
}

}  // namespace

std::string FormatBytes(std::uint64_t bytes) {
    const auto value = static_cast<double>(bytes);
    if (bytes < 1000) return std::to_string(bytes) + " B";
    if (value < 1e6) return Printf("%.1f kB", value / 1e3);
    if (value < 1e9) return Printf("%.1f MB", value / 1e6);
    return Printf("%.2f GB", value / 1e9);
}

std::string FormatProgress(std::string_view name, std::uint64_t done, std::optional<std::uint64_t> total,
                           std::chrono::duration<double> elapsed, std::size_t columns) {
    const auto variants = StatisticsByWidth(done, total, elapsed.count());
    if (columns == 0) return std::string(name) + std::string(kGap) + variants.front();
    // The last column stays free: writing into it wraps some terminals to a new line.
    const std::size_t usable = columns - 1;
    const std::size_t nameWanted = std::min(DisplayWidth(name), kNameColumnsWanted);
    for (const auto& stats : variants) {
        const std::size_t statsWidth = DisplayWidth(stats) + kGap.size();
        if (statsWidth + nameWanted <= usable || &stats == &variants.back()) {
            if (statsWidth >= usable) break;
            return FitMiddle(name, usable - statsWidth) + std::string(kGap) + stats;
        }
    }
    // Not even the name's first column fits beside the barest statistics.
    const std::string& barest = variants.back();
    return FitEnd(barest.substr(barest.find_first_not_of(' ')), usable);
}

ProgressLine::ProgressLine(std::ostream& err, std::size_t columns, bool lineErase, Clock clock)
    : err_(err), columns_(columns), lineErase_(lineErase), clock_(std::move(clock)) {}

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
    Draw(FormatProgress(name_, done, total, now - started_, columns_));
    shown_ = true;
}

void ProgressLine::Clear() {
    if (!shown_) return;
    Draw("");
    if (!lineErase_) err_ << '\r' << std::flush;
    shown_ = false;
}

void ProgressLine::Draw(const std::string& line) {
    const std::size_t width = DisplayWidth(line);
    err_ << '\r' << line;
    if (lineErase_) {
        err_ << kEraseToEnd;
    } else if (width < shownWidth_) {
        err_ << std::string(shownWidth_ - width, ' ');
    }
    err_ << std::flush;
    shownWidth_ = width;
}
