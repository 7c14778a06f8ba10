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

// Columns a UTF-8 text takes on a terminal: East Asian wide characters take two.
std::size_t DisplayWidth(std::string_view text);

// `text` cut from the left, behind "...", to at most `columns` columns.
std::string FitFromLeft(std::string_view text, std::size_t columns);

// "1.5 MB", "12.3 GB": decimal units, as MB/s is.
std::string FormatBytes(std::uint64_t bytes);

// The line for `done` of `total` bytes (total unknown for a stream) after
// `elapsed`, fitted to `columns` (0: no limit) by shortening the name.
std::string FormatProgress(std::string_view name, std::uint64_t done, std::optional<std::uint64_t> total,
                           std::chrono::duration<double> elapsed, std::size_t columns);

class ProgressLine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `columns` of the terminal, 0 when unknown.
    ProgressLine(std::ostream& err, std::size_t columns, Clock clock = std::chrono::steady_clock::now);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine();

    void Begin(std::string name);
    // Redrawn at most a few times a second, and always when the end is reached.
    void Update(std::uint64_t done, std::optional<std::uint64_t> total);
    // Erases the line, so that a message or the prompt starts on a clean one.
    void Clear();

private:
    std::ostream& err_;
    std::size_t columns_;
    Clock clock_;
    std::string name_;
    std::chrono::steady_clock::time_point started_{};
    std::optional<std::chrono::steady_clock::time_point> lastDrawn_;
    bool shown_ = false;
};
