// The progress line: what it says, that it fits the terminal, how often it is
// drawn, and that it appears only on a terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string_view>

#include "cli_harness.h"
#include "progress_line.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

struct LineCase {
    std::string_view name;
    std::uint64_t done;
    std::optional<std::uint64_t> total;
    std::chrono::milliseconds elapsed;
    std::size_t columns;
    std::string_view expected;
};

constexpr LineCase kLines[] = {
    {"a.bin", 0, 1000, 0ms, 0, "a.bin    0%  0 B / 1.0 kB  -- MB/s  --:-- left"},
    {"a.bin", 500'000'000, 1'000'000'000, 2000ms, 0, "a.bin   50%  500.0 MB / 1.00 GB  250 MB/s  0:02 left"},
    {"a.bin", 1'000'000'000, 1'000'000'000, 4000ms, 0, "a.bin  100%  1.00 GB / 1.00 GB  250 MB/s"},
    {"x", 1'000'000, 10'000'000'000, 1000ms, 0, "x    0%  1.0 MB / 10.00 GB  1 MB/s  2:46:39 left"},
    {"standard input", 3'000'000, std::nullopt, 1000ms, 0, "standard input  3.0 MB  3 MB/s"},
    // Hangul takes two columns; the name gives way from the left, the last column stays free.
    {"보고서_아주_긴_이름.docx", 500'000'000, 1'000'000'000, 2000ms, 60,
     "...이름.docx   50%  500.0 MB / 1.00 GB  250 MB/s  0:02 left"},
    {"보고서_아주_긴_이름.docx", 500'000'000, 1'000'000'000, 2000ms, 59,
     "...름.docx   50%  500.0 MB / 1.00 GB  250 MB/s  0:02 left"},
    {"보고서.docx", 500'000'000, 1'000'000'000, 2000ms, 80,
     "보고서.docx   50%  500.0 MB / 1.00 GB  250 MB/s  0:02 left"},
};

TEST(CliProgressLine, SaysFilePercentBytesSpeedAndTimeLeft) {
    for (const auto& [name, done, total, elapsed, columns, expected] : kLines) {
        SCOPED_TRACE(expected);
        const std::string line = FormatProgress(name, done, total, elapsed, columns);
        EXPECT_EQ(line, expected);
        if (columns != 0) {
            EXPECT_LT(DisplayWidth(line), columns);
        }
    }
}

TEST(CliProgressLine, NeverWrapsOnANarrowTerminal) {
    for (const std::size_t columns : {std::size_t{1}, std::size_t{4}, std::size_t{20}, std::size_t{50}}) {
        SCOPED_TRACE(columns);
        const std::string line = FormatProgress("보고서.docx", 1, 2'000'000, 1000ms, columns);
        EXPECT_LT(DisplayWidth(line), columns);
    }
}

TEST(CliProgressLine, IsRedrawnAFewTimesASecondAndAlwaysAtTheEnd) {
    auto now = std::chrono::steady_clock::time_point{};
    std::ostringstream err;
    {
        ProgressLine line(err, 0, [&now] { return now; });
        line.Begin("a.bin");
        const std::pair<std::chrono::milliseconds, std::uint64_t> updates[] = {
            {0ms, 10}, {50ms, 20}, {99ms, 30}, {150ms, 40}, {160ms, 100}};
        for (const auto& [at, done] : updates) {
            now = std::chrono::steady_clock::time_point{} + at;
            line.Update(done, 100);
        }
        const std::string drawn = err.str();
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\r'), 3);
        EXPECT_NE(drawn.find(" 10%"), std::string::npos);
        EXPECT_NE(drawn.find(" 40%"), std::string::npos);
        EXPECT_NE(drawn.find("100%"), std::string::npos);
    }
    // Gone when the run ends, so the shell's prompt starts on a clean line.
    EXPECT_TRUE(err.str().ends_with("\r\x1b[K"));
}

TEST(CliProgressLine, AppearsOnlyOnATerminalAndNotWithQ) {
    struct Case {
        std::string_view command;
        bool terminal;
        bool shown;
    };
    constexpr Case cases[] = {
        {"a.bin", true, true},
        {"-s -", true, true},
        {"-q a.bin", true, false},
        {"a.bin", false, false},
    };
    for (const auto& [command, terminal, shown] : cases) {
        SCOPED_TRACE(command);
        Sandbox box;
        WriteFile(box / "a.bin", PatternBytes(3 << 20));
        CliRunOptions options = OnTerminal(80, std::string(3 << 20, 'x'));
        options.terminal = terminal;
        const CliOutcome outcome = RunCliIn(box.root(), command, options);
        EXPECT_EQ(outcome.status, 0);
        if (shown) {
            EXPECT_NE(outcome.err.find("\r"), std::string::npos);
            EXPECT_NE(outcome.err.find(command == "-s -" ? "\rstandard input  " : "\ra.bin  100%"), std::string::npos);
            EXPECT_TRUE(outcome.err.ends_with("\r\x1b[K"));
        } else {
            EXPECT_EQ(outcome.err, "");
        }
    }
}

TEST(CliProgressLine, IsErasedBeforeAFailureIsReported) {
    Sandbox box;
    WriteFile(box / "a.bin", PatternBytes(1000));
    const CliOutcome outcome = RunCliIn(box.root(), "a.bin missing", OnTerminal());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.starts_with("\ra.bin  100%"));
    EXPECT_TRUE(outcome.err.ends_with("\r\x1b[Kz8x33-cli: missing: no such file or directory\n"));
}

}  // namespace
