#pragma once
// The one-line progress display on standard error: file, percent, bytes, MB/s
// and time left, redrawn in place.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// "1.5 MB", "12.3 GB": decimal units, as MB/s is.
std::string FormatBytes(std::uint64_t bytes);

// The line for `done` of `total` bytes (total unknown for a stream) after
// `elapsed`, fitted to `columns` (0: no limit). As the terminal narrows, time
// left goes first, then speed, then the byte counts; the percentage stays, and
// the name takes what is left, shortened in its middle. `name` is display text.
std::string FormatProgress(std::string_view name, std::uint64_t done, std::optional<std::uint64_t> total,
                           std::chrono::duration<double> elapsed, std::size_t columns);

class ProgressLine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `columns` of the terminal, 0 when unknown. Without `lineErase` the rest of
    // an earlier, longer line is overwritten with spaces instead.
    ProgressLine(std::ostream& err, std::size_t columns, bool lineErase = true,
                 Clock clock = std::chrono::steady_clock::now);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine();

    void Begin(std::string name);
    // Redrawn at most a few times a second, and always when the end is reached.
    void Update(std::uint64_t done, std::optional<std::uint64_t> total);
    // Erases the line, so that a message or the prompt starts on a clean one.
    void Clear();

private:
    void Draw(const std::string& line);

    std::ostream& err_;
    std::size_t columns_;
    bool lineErase_;
    Clock clock_;
    std::string name_;
    std::chrono::steady_clock::time_point started_{};
    std::optional<std::chrono::steady_clock::time_point> lastDrawn_;
    std::size_t shownWidth_ = 0;
    bool shown_ = false;
};
