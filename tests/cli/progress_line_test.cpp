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
#include "text_width.h"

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

constexpr std::string_view kKorean = "보고서_아주_긴_이름_2024년_최종본.docx";  // 42 columns
constexpr std::string_view kNewline = "line\\nbreak.txt";                       // as DisplayText shows it

constexpr LineCase kLines[] = {
    {"a.bin", 0, 1000, 0ms, 0, "a.bin    0%  0 B / 1.0 kB  -- MB/s  --:-- left"},
    {"a.bin", 500'000'000, 1'000'000'000, 2000ms, 0, "a.bin   50%  500.0 MB / 1.00 GB  250 MB/s  0:02 left"},
    {"a.bin", 1'000'000'000, 1'000'000'000, 4000ms, 0, "a.bin  100%  1.00 GB / 1.00 GB  250 MB/s"},
    {"x", 1'000'000, 10'000'000'000, 1000ms, 0, "x    0%  1.0 MB / 10.00 GB  1 MB/s  2:46:39 left"},
    {"standard input", 3'000'000, std::nullopt, 1000ms, 0, "standard input  3.0 MB  3 MB/s"},
    // Wide terminals show everything; the name gives way in its middle.
    {kKorean, 500'000'000, 1'000'000'000, 2000ms, 120,
     "보고서_아주_긴_이름_2024년_최종본.docx   50%  500.0 MB / 1.00 GB  250 MB/s  0:02 left"},
    {kKorean, 500'000'000, 1'000'000'000, 2000ms, 80,
     "보고서_아주_긴...4년_최종본.docx   50%  500.0 MB / 1.00 GB  250 MB/s  0:02 left"},
    // Narrower: time left goes, then speed, then the byte counts; the percentage stays.
    {kKorean, 500'000'000, 1'000'000'000, 2000ms, 60, "보고서_아...최종본.docx   50%  500.0 MB / 1.00 GB  250 MB/s"},
    {kKorean, 500'000'000, 1'000'000'000, 2000ms, 40, "보고서_아주_긴_...4년_최종본.docx   50%"},
    {kKorean, 500'000'000, 1'000'000'000, 2000ms, 20, "보고....docx   50%"},
    {kNewline, 500'000'000, 1'000'000'000, 2000ms, 120,
     "line\\nbreak.txt   50%  500.0 MB / 1.00 GB  250 MB/s  0:02 left"},
    {kNewline, 500'000'000, 1'000'000'000, 2000ms, 60, "line\\nbreak.txt   50%  500.0 MB / 1.00 GB  250 MB/s"},
    {kNewline, 500'000'000, 1'000'000'000, 2000ms, 40, "line\\nbreak.txt   50%"},
    {kNewline, 500'000'000, 1'000'000'000, 2000ms, 20, "line\\...k.txt   50%"},
    {"standard input", 3'000'000, std::nullopt, 1000ms, 40, "standard input  3.0 MB  3 MB/s"},
    {"standard input", 3'000'000, std::nullopt, 1000ms, 20, "stan...nput  3.0 MB"},
    // Too narrow for any name: the percentage alone.
    {"a.bin", 500, 1000, 1000ms, 5, "50%"},
    {"a.bin", 500, 1000, 1000ms, 1, ""},
};

TEST(CliProgressLine, SaysFilePercentBytesSpeedAndTimeLeftAsTheWidthAllows) {
    for (const auto& [name, done, total, elapsed, columns, expected] : kLines) {
        SCOPED_TRACE(std::string(expected) + " at " + std::to_string(columns));
        const std::string line = FormatProgress(name, done, total, elapsed, columns);
        EXPECT_EQ(line, expected);
        if (columns != 0) {
            EXPECT_LT(DisplayWidth(line), columns);
        }
    }
}

TEST(CliProgressLine, NeverWrapsOnANarrowTerminal) {
    for (std::size_t columns = 1; columns <= 130; ++columns) {
        SCOPED_TRACE(columns);
        for (const std::string_view name : {kKorean, kNewline, std::string_view("a")}) {
            const std::string line = FormatProgress(name, 1, 2'000'000, 1000ms, columns);
            EXPECT_LT(DisplayWidth(line), columns) << line;
            // "100%" and the free last column.
            if (columns >= 5) {
                EXPECT_NE(line.find('%'), std::string::npos) << line;
            }
        }
    }
}

TEST(CliProgressLine, ANameGivesWayInItsMiddleKeepingMoreOfItsEnd) {
    struct Case {
        std::string_view text;
        std::size_t columns;
        std::string_view expected;
    };
    constexpr Case cases[] = {
        {"abcdefghij.txt", 14, "abcdefghij.txt"},
        {"abcdefghij.txt", 13, "abcde...j.txt"},
        {"abcdefghij.txt", 9, "abc...txt"},
        {"가나다라마바사.txt", 12, "가...사.txt"},
        {"가나다라마바사.txt", 13, "가나...사.txt"},
        // A wide character that does not fit leaves its column empty.
        {"가나다라마바사.txt", 14, "가나...사.txt"},
        {"abc", 2, ".."},
    };
    for (const auto& [text, columns, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FitMiddle(text, columns), expected);
        EXPECT_LE(DisplayWidth(FitMiddle(text, columns)), columns);
    }
}

TEST(CliProgressLine, IsRedrawnAFewTimesASecondAndAlwaysAtTheEnd) {
    for (const bool lineErase : {true, false}) {
        SCOPED_TRACE(lineErase ? "erasing" : "padding");
        auto now = std::chrono::steady_clock::time_point{};
        std::ostringstream err;
        {
            ProgressLine line(err, 0, lineErase, [&now] { return now; });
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
        constexpr std::string_view kLast = "a.bin  100%  100 B / 100 B  0 MB/s";
        std::string erased = "\r\x1b[K";
        if (!lineErase) erased = std::string(1, '\r').append(kLast.size(), ' ').append(1, '\r');
        EXPECT_TRUE(err.str().ends_with(erased)) << err.str();
    }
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
            EXPECT_NE(outcome.err.find(command == "-s -" ? "\rstandard input  " : "\ra.bin  100%"), std::string::npos);
            EXPECT_TRUE(outcome.err.ends_with("\r\x1b[K"));
        } else {
            EXPECT_EQ(outcome.err, "");
        }
    }
}

#ifndef _WIN32
TEST(CliProgressLine, ShowsANameWithANewlineOnOneLine) {
    Sandbox box;
    WriteFile(box / "line\nbreak.txt", PatternBytes(1000));
    const CliOutcome outcome = RunCliIn(box.root(), "line\nbreak.txt", OnTerminal(40));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err.find('\n'), std::string::npos);
    EXPECT_NE(outcome.err.find("\rline\\nbreak.txt  100%"), std::string::npos);
}
#endif

TEST(CliProgressLine, IsErasedBeforeAFailureIsReported) {
    Sandbox box;
    WriteFile(box / "a.bin", PatternBytes(1000));
    const CliOutcome outcome = RunCliIn(box.root(), "a.bin missing", OnTerminal());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.starts_with("\ra.bin  100%"));
    EXPECT_TRUE(outcome.err.ends_with("\r\x1b[Kz8x33-cli: missing: no such file or directory\n"));
}

}  // namespace
