// Command lines as a user types them: what they print, their exit status and
// what they leave in the folder.

#include <gtest/gtest.h>

#include <string_view>

#include "cli_harness.h"
#include "codec/scramble.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// a.txt plain, b.txt.z8x scrambled, sub a folder.
void MakeFixture(const Sandbox& box) {
    WriteFile(box / "a.txt", PatternBytes(100, 1));
    WriteFile(box / "b.txt.z8x", PatternBytes(300, 2));
    fs::create_directory(box / "sub");
}

constexpr std::string_view kFixture = "a.txt b.txt.z8x sub";
constexpr std::string_view kTryHelp = "Try 'z8x33-cli --help' for more information.\n";

struct CommandLineCase {
    std::string_view command;
    int status;
    std::string_view out;
    std::string_view err;  // a usage error's first line; kTryHelp follows it
    std::string_view tree;
};

constexpr CommandLineCase kCommandLines[] = {
    // Each name decides its own direction, in the order given.
    {"a.txt", 0, "", "", "a.txt a.txt.z8x b.txt.z8x sub"},
    {"b.txt.z8x a.txt", 0, "", "", "a.txt a.txt.z8x b.txt b.txt.z8x sub"},
    {"-q -- a.txt", 0, "", "", "a.txt a.txt.z8x b.txt.z8x sub"},
    // Options may come after the files, as with gzip, and bundle.
    {"a.txt -q", 0, "", "", "a.txt a.txt.z8x b.txt.z8x sub"},
    {"-qs b.txt.z8x", 0, "", "", "a.txt b.txt.z8x b.txt.z8x.z8x sub"},
    // Forced directions, and long options by any unambiguous start.
    {"--restore b.txt.z8x", 0, "", "", "a.txt b.txt b.txt.z8x sub"},
    {"--scr b.txt.z8x", 0, "", "", "a.txt b.txt.z8x b.txt.z8x.z8x sub"},
    {"-d a.txt", 1, "", "z8x33-cli: a.txt: does not end in z8x, so there is no name to restore it to (use -c)\n",
     kFixture},
    // Failures name the file and the reason, and the run goes on.
    {"missing.txt", 1, "", "z8x33-cli: missing.txt: no such file or directory\n", kFixture},
    {"missing.txt a.txt sub b.txt.z8x", 1, "",
     "z8x33-cli: missing.txt: no such file or directory\nz8x33-cli: sub: is a directory (use -r for folders)\n",
     "a.txt a.txt.z8x b.txt b.txt.z8x sub"},
    {"-- -s", 1, "", "z8x33-cli: -s: no such file or directory\n", kFixture},
    // Usage errors touch nothing; the first mistake is the one reported.
    {"", 2, "", "z8x33-cli: missing file operand\n", kFixture},
    {"-q", 2, "", "z8x33-cli: missing file operand\n", kFixture},
    {"-x -y a.txt", 2, "", "z8x33-cli: invalid option -- 'x'\n", kFixture},
    {"-qx a.txt", 2, "", "z8x33-cli: invalid option -- 'x'\n", kFixture},
    {"-가 a.txt", 2, "", "z8x33-cli: invalid option -- '가'\n", kFixture},
    {"--bogus a.txt", 2, "", "z8x33-cli: unrecognized option '--bogus'\n", kFixture},
    {"a.txt --bogus=1 -x", 2, "", "z8x33-cli: unrecognized option '--bogus=1'\n", kFixture},
    {"--re a.txt", 2, "", "z8x33-cli: option '--re' is ambiguous; possibilities: '--restore' '--recursive'\n",
     kFixture},
    {"--quiet=yes a.txt", 2, "", "z8x33-cli: option '--quiet' doesn't allow an argument\n", kFixture},
    {"-s -d a.txt", 2, "", "z8x33-cli: -s and -d cannot both be given\n", kFixture},
    {"a.txt -", 2, "", "z8x33-cli: standard input (-) needs -s to scramble or -d to restore it\n", kFixture},
    {"--bogus --help", 2, "", "z8x33-cli: unrecognized option '--bogus'\n", kFixture},
    // Help and version end the run where they stand.
    {"--version", 0, "z8x33-cli " Z8X_VERSION "\n", "", kFixture},
    {"-V --bogus a.txt", 0, "z8x33-cli " Z8X_VERSION "\n", "", kFixture},
    {"--vers", 0, "z8x33-cli " Z8X_VERSION "\n", "", kFixture},
};

TEST(CliCommandLines, ExitStatusOutputsAndFilesLeft) {
    for (const auto& [command, status, out, err, tree] : kCommandLines) {
        SCOPED_TRACE(command);
        Sandbox box;
        MakeFixture(box);
        const CliOutcome outcome = RunCliIn(box.root(), command);
        EXPECT_EQ(outcome.status, status);
        EXPECT_EQ(outcome.out, out);
        const std::string expectedErr = std::string(err) + (status == 2 ? std::string(kTryHelp) : "");
        EXPECT_EQ(outcome.err, expectedErr);
        EXPECT_EQ(Tree(box.root()), tree);
    }
}

TEST(CliCommandLines, ScrambledAndRestoredFilesHoldTheTransformedBytes) {
    Sandbox box;
    const Bytes plain = PatternBytes(5000, 3);
    WriteFile(box / "a.txt", plain);
    ASSERT_EQ(RunCliIn(box.root(), "a.txt").status, 0);
    const Bytes scrambled = ReadFile(box / "a.txt.z8x");
    ASSERT_EQ(scrambled.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(scrambled[i], ScrambleByte(plain[i], g_KeyTable[0])) << "at " << i;
    }

    // Restoring over an existing a.txt needs -f; the source is never touched.
    WriteFile(box / "a.txt", PatternBytes(10, 9));
    ASSERT_EQ(RunCliIn(box.root(), "-f a.txt.z8x").status, 0);
    EXPECT_TRUE(ReadFile(box / "a.txt") == plain);
    EXPECT_TRUE(ReadFile(box / "a.txt.z8x") == scrambled);
}

TEST(CliCommandLines, HelpDescribesTheOptionsAndTheRulesOnStandardOutput) {
    for (const std::string_view command : {"--help", "-h", "-q --help a.txt", "--he"}) {
        SCOPED_TRACE(command);
        Sandbox box;
        const CliOutcome outcome = RunCliIn(box.root(), command);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "");
        EXPECT_TRUE(outcome.out.starts_with("Usage: z8x33-cli [OPTION]... FILE...\n"));
        for (const char* part :
             {"-s, --scramble", "-d, --restore", "-r, --recursive", "-c, --stdout", "-f, --force", "-q, --quiet",
              "-h, --help", "-V, --version", "not replaced", "one stream", "Exit status"}) {
            EXPECT_NE(outcome.out.find(part), std::string::npos) << part;
        }
        EXPECT_EQ(Tree(box.root()), "");
    }
}

}  // namespace
