// Standard input and output: the same bytes as the file pass writes, across a
// block boundary where the key changes.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli_harness.h"
#include "codec/scramble.h"
#include "run_cli.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Streams through files: a string of this size would be copied several times.
int RunWithFiles(const Sandbox& box, std::vector<std::string> args, const fs::path& input, const fs::path& output) {
    CurrentFolder here(box.root());
    std::ifstream in(input, std::ios::binary);
    std::ofstream out(output, std::ios::binary);
    std::ostringstream err;
    const int status = RunCli(args, CliStreams{in, out, err});
    out.close();
    EXPECT_EQ(err.str(), "");
    return status;
}

TEST(CliStreams, StandardInputAndOutputGiveTheFilePassBytesAcrossABlockBoundary) {
    Sandbox box;
    // The key changes at 50,000,000, inside a read; the end is not a whole read either.
    const Bytes plain = PatternBytes(SCRAMBLE_BLOCK_SIZE + (3 << 20) + 17);
    WriteFile(box / "big.bin", plain);
    ASSERT_EQ(RunCliIn(box.root(), "big.bin").status, 0);
    const Bytes byFilePass = ReadFile(box / "big.bin.z8x");

    ASSERT_EQ(RunWithFiles(box, {"-s", "-"}, box / "big.bin", box / "piped.z8x"), 0);
    EXPECT_TRUE(ReadFile(box / "piped.z8x") == byFilePass);

    ASSERT_EQ(RunWithFiles(box, {"-c", "big.bin"}, box / "empty", box / "c.z8x"), 0);
    EXPECT_TRUE(ReadFile(box / "c.z8x") == byFilePass);

    ASSERT_EQ(RunWithFiles(box, {"-d", "-"}, box / "piped.z8x", box / "back.bin"), 0);
    EXPECT_TRUE(ReadFile(box / "back.bin") == plain);

    // -c writes no file, and with -c a forced restore needs no .z8x name.
    ASSERT_EQ(RunWithFiles(box, {"-dc", "piped.z8x", "c.z8x"}, box / "empty", box / "twice.bin"), 0);
    const Bytes twice = ReadFile(box / "twice.bin");
    ASSERT_EQ(twice.size(), 2 * plain.size());
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), twice.begin()));
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), twice.begin() + static_cast<std::ptrdiff_t>(plain.size())));
    EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"back.bin", "big.bin", "big.bin.z8x", "c.z8x",
                                                                "piped.z8x", "twice.bin"}));
}

TEST(CliStreams, SmallAndEmptyInputsAndTheNameRuleWithC) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view command;
        std::string_view input;
        bool scramble;
    };
    // Bytes that text-mode streams would change or stop at.
    constexpr Case cases[] = {
        {"-s -", ""sv, true},
        {"-s -", "abc\n\r\n\x1a\0xyz"sv, true},
        {"-d -", "\x80\xff\x00"sv, false},
        {"-c a.txt.z8x", ""sv, false},
        {"-c a.txt", ""sv, true},
    };
    const std::uint8_t key = g_KeyTable[0];
    for (const auto& [command, input, scramble] : cases) {
        SCOPED_TRACE(command);
        Sandbox box;
        const Bytes fileBytes = PatternBytes(777);
        WriteFile(box / "a.txt", fileBytes);
        WriteFile(box / "a.txt.z8x", fileBytes);
        const CliOutcome outcome = RunCliIn(box.root(), command, WithInput(std::string(input)));
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "");
        const Bytes source = command.starts_with("-c") ? fileBytes : Bytes(input.begin(), input.end());
        ASSERT_EQ(outcome.out.size(), source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            const auto got = static_cast<std::uint8_t>(outcome.out[i]);
            EXPECT_EQ(got, scramble ? ScrambleByte(source[i], key) : RestoreByte(source[i], key)) << i;
        }
        EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"a.txt", "a.txt.z8x"}));
    }
}

}  // namespace
