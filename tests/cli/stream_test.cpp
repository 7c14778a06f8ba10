// Standard input and output: the same bytes as the file pass writes, across a
// block boundary where the key changes, and several files as one stream.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "cli_harness.h"
#include "codec/file_pass.h"
#include "codec/scramble.h"
#include "run_cli.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

CliOutcome Streamed(const Sandbox& box, std::string_view command, const std::string& input = {}) {
    CliOutcome outcome = RunCliIn(box.root(), command, WithInput(input));
    EXPECT_EQ(outcome.err, "") << command;
    EXPECT_EQ(outcome.status, 0) << command;
    return outcome;
}

TEST(CliStreams, StandardInputAndOutputGiveTheFilePassBytesAcrossABlockBoundary) {
    Sandbox box;
    // The key changes at 50,000,000, inside a read; the end is not a whole read either.
    const Bytes plain = PatternBytes(SCRAMBLE_BLOCK_SIZE + (3 << 20) + 17);
    WriteFile(box / "big.bin", plain);
    ASSERT_EQ(RunCliIn(box.root(), "big.bin").status, 0);
    const std::string byFilePass = AsText(ReadFile(box / "big.bin.z8x"));

    EXPECT_TRUE(Streamed(box, "-s -", AsText(plain)).out == byFilePass);
    EXPECT_TRUE(Streamed(box, "-c big.bin").out == byFilePass);
    EXPECT_TRUE(Streamed(box, "-d -", byFilePass).out == AsText(plain));
    EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"big.bin", "big.bin.z8x"}));
}

// Scrambled to standard output, several files make the scramble of their
// concatenation: "-d -" gives back exactly what cat would.
TEST(CliStreams, FilesScrambledToStandardOutputFormOneStream) {
    Sandbox box;
    const Bytes first = PatternBytes(30'000'000, 1);
    const Bytes second = PatternBytes(30'000'001, 2);
    WriteFile(box / "p1", first);
    WriteFile(box / "p2", second);
    const std::string cat = AsText(first) + AsText(second);

    const std::string stream = Streamed(box, "-c p1 p2").out;
    ASSERT_EQ(stream.size(), cat.size());
    EXPECT_TRUE(Streamed(box, "-s -", cat).out == stream);
    EXPECT_TRUE(Streamed(box, "-d -", stream).out == cat);
    // Standard input takes its place in the stream like any file.
    EXPECT_TRUE(Streamed(box, "-sc p1 -", AsText(second)).out == stream);
    EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"p1", "p2"}));
}

// Scrambled data is noise on a terminal, and typed scrambled input never what
// was meant: both are refused, as gzip and zstd refuse them, unless forced.
// Restored data may go to a terminal like any text.
TEST(CliStreams, ScrambledDataIsNeitherWrittenToNorReadFromATerminalUnlessForced) {
    constexpr const char* kOutRefused =
        "z8x33-cli: standard output is a terminal; not writing scrambled data to it (use -f to force)\n";
    constexpr const char* kInRefused =
        "z8x33-cli: standard input is a terminal; not reading scrambled data from it (use -f to force)\n";
    struct Case {
        const char* command;
        bool outTerminal;
        bool inTerminal;
        const char* err;
    };
    constexpr Case cases[] = {
        {"-c a.txt", true, false, kOutRefused},
        {"-sc a.txt", true, false, kOutRefused},
        {"-s -", true, false, kOutRefused},
        {"-c a.txt.z8x a.txt", true, false, kOutRefused},
        {"-fc a.txt", true, false, ""},
        {"-c a.txt.z8x", true, false, ""},
        {"-dc a.txt.z8x", true, false, ""},
        {"-d -", false, true, kInRefused},
        {"-d -", true, true, kInRefused},
        {"-df -", false, true, ""},
        {"-s -", false, true, ""},
        {"-c a.txt", false, true, ""},
    };
    for (const auto& [command, outTerminal, inTerminal, err] : cases) {
        SCOPED_TRACE(command);
        Sandbox box;
        WriteFile(box / "a.txt", {'h', 'i', '\n'});
        WriteFile(box / "a.txt.z8x", {'h', 'i', '\n'});
        CliRunOptions options = WithInput("typed\n");
        options.outputTerminal = outTerminal;
        options.inputTerminal = inTerminal;
        const CliOutcome outcome = RunCliIn(box.root(), command, options);
        const bool refused = *err != '\0';
        EXPECT_EQ(outcome.status, refused ? 1 : 0);
        EXPECT_EQ(outcome.err, err);
        // Restoring a.txt.z8x, before the refusal, has shown its three bytes.
        if (refused) {
            EXPECT_EQ(outcome.out.size(), std::string_view(command) == "-c a.txt.z8x a.txt" ? 3u : 0u);
        }
        EXPECT_EQ(Tree(box.root()), "a.txt a.txt.z8x");
    }
}

// Restored to standard output, each file starts from its own beginning, as it
// was scrambled on its own: "-dc a.z8x b.z8x" gives what "cat a b" would.
TEST(CliStreams, FilesRestoredToStandardOutputStartEachFromItsOwnBeginning) {
    Sandbox box;
    const Bytes first = PatternBytes(SCRAMBLE_BLOCK_SIZE + 5, 3);
    const Bytes second = PatternBytes(SCRAMBLE_BLOCK_SIZE + 9, 4);
    WriteFile(box / "a", first);
    WriteFile(box / "b", second);
    ASSERT_EQ(RunCliIn(box.root(), "a b").status, 0);
    fs::remove(box / "a");
    fs::remove(box / "b");

    EXPECT_TRUE(Streamed(box, "-dc a.z8x b.z8x").out == AsText(first) + AsText(second));
    // Without -d the names decide, with the same result.
    EXPECT_TRUE(Streamed(box, "-c a.z8x b.z8x").out == AsText(first) + AsText(second));
    EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"a.z8x", "b.z8x"}));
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
        // With -c a forced restore needs no z8x name: nothing is named after it.
        {"-dc a.txt", ""sv, false},
    };
    const std::uint8_t key = g_KeyTable[0];
    for (const auto& [command, input, scramble] : cases) {
        SCOPED_TRACE(command);
        Sandbox box;
        const Bytes fileBytes = PatternBytes(777);
        WriteFile(box / "a.txt", fileBytes);
        WriteFile(box / "a.txt.z8x", fileBytes);
        const CliOutcome outcome = Streamed(box, command, std::string(input));
        const Bytes source = command.find('c') != std::string_view::npos ? fileBytes
                                                                         : Bytes(input.begin(), input.end());
        ASSERT_EQ(outcome.out.size(), source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            const auto got = static_cast<std::uint8_t>(outcome.out[i]);
            EXPECT_EQ(got, scramble ? ScrambleByte(source[i], key) : RestoreByte(source[i], key)) << i;
        }
        EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"a.txt", "a.txt.z8x"}));
    }
}

// Standard output that changes the file being read after its first write:
// the output appended to its input (under another identity), or the input cut.
class ChangingSink final : public ByteSink {
public:
    ChangingSink(std::filesystem::path source, std::optional<std::uintmax_t> cutTo)
        : source_(std::move(source)), cutTo_(cutTo) {}
    std::error_code Write(std::span<const std::byte> data) override {
        written_ += data.size();
        if (!changed_) {
            changed_ = true;
            if (cutTo_) {
                std::filesystem::resize_file(source_, *cutTo_);
            } else {
                std::ofstream(source_, std::ios::binary | std::ios::app) << std::string(1000, 'x');
            }
        }
        return {};
    }
    std::size_t written() const { return written_; }

private:
    std::filesystem::path source_;
    std::optional<std::uintmax_t> cutTo_;
    bool changed_ = false;
    std::size_t written_ = 0;
};

// -c reads no further than the size seen at the open, and a file that grew or
// shrank meanwhile fails, as it does beside: its bytes are of two versions.
TEST(CliStreams, AFileThatChangesWhileWrittenToStandardOutputFails) {
#ifdef _WIN32
    GTEST_SKIP() << "the file is read with share mode 0 here: no other handle can change it meanwhile";
#endif
    const std::optional<std::uintmax_t> changes[] = {std::nullopt, 100'000};
    for (const auto& cutTo : changes) {
        SCOPED_TRACE(cutTo ? "shrinks" : "grows");
        Sandbox box;
        const Bytes bytes = PatternBytes(3 * kPassRequestSize + 17);
        WriteFile(box / "f", bytes);
        ChangingSink out(box / "f", cutTo);
        StringSource in("");
        std::ostringstream err;
        const CliStreams io{in, out, err};
        CurrentFolder here(box.root());
        const std::vector<NativeString> args = Words("-c f");
        EXPECT_EQ(RunCli(args, io), 1);
        EXPECT_EQ(err.str(), "z8x33-cli: f: the file changed while it was read\n");
        EXPECT_LE(out.written(), bytes.size());
    }
}

// Where the system will not say what standard output is, it may be the input
// itself, which would then grow without end: refused.
TEST(CliStreams, AnOutputOfUnknownIdentityIsTakenForTheInput) {
    class Unknown final : public ByteSink {
    public:
        std::error_code Write(std::span<const std::byte>) override { return {}; }
        bool IdentityKnown() const override { return false; }
    } out;
    Sandbox box;
    WriteFile(box / "f", PatternBytes(10));
    StringSource in("");
    std::ostringstream err;
    const CliStreams io{in, out, err};
    CurrentFolder here(box.root());
    const std::vector<NativeString> args = Words("-c f");
    EXPECT_EQ(RunCli(args, io), 1);
    EXPECT_EQ(err.str(), "z8x33-cli: f: input file is output file\n");
}

}  // namespace
