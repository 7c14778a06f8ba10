// A file that already exists is not replaced unless the user asks for it,
// with -f or by answering a question on a terminal.

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "cli_harness.h"
#include "support/os_helpers.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const Bytes kOld = {'v', '1', '\n'};
const Bytes kNew = {'v', '2', '\n'};

// r.txt.z8x holds "v1" scrambled; r.txt was edited to "v2" since.
void MakeEditedPair(const fs::path& folder) {
    fs::create_directories(folder);
    WriteFile(folder / "r.txt", kOld);
    ASSERT_EQ(RunCliIn(folder, "r.txt").status, 0);
    WriteFile(folder / "r.txt", kNew);
}

constexpr std::string_view kPrompt = "z8x33-cli: r.txt already exists; replace? (y/n) ";

struct Case {
    std::string_view command;
    std::optional<std::string_view> answers;  // set: both streams are terminals and these are typed
    int status;
    std::string_view err;
    const Bytes* restored;  // what r.txt holds afterwards
};

TEST(CliExistingFiles, AreKeptUnlessForcedOrTheUserSaysYes) {
    const Case cases[] = {
        {"r.txt.z8x", std::nullopt, 1, "z8x33-cli: r.txt: already exists; not replaced (use -f to replace it)\n",
         &kNew},
        {"-f r.txt.z8x", std::nullopt, 0, "", &kOld},
        {"--force r.txt.z8x", std::nullopt, 0, "", &kOld},
        {"r.txt", std::nullopt, 1, "z8x33-cli: r.txt.z8x: already exists; not replaced (use -f to replace it)\n",
         &kNew},
        {"r.txt.z8x", "n\n", 1, "z8x33-cli: r.txt: not replaced\n", &kNew},
        {"r.txt.z8x", "\n", 1, "z8x33-cli: r.txt: not replaced\n", &kNew},
        // The input ended: a no, and the line the user did not end is ended for them.
        {"r.txt.z8x", "", 1, "\nz8x33-cli: r.txt: not replaced\n", &kNew},
        {"-q r.txt.z8x", "yes\n", 0, "", &kOld},
        {"-q r.txt.z8x", " Y\n", 0, "", &kOld},
        {"-f -q r.txt.z8x", "n\n", 0, "", &kOld},
    };
    for (const auto& [command, answers, status, err, restored] : cases) {
        SCOPED_TRACE(std::string(command) + " answering " + std::string(answers.value_or("nothing")));
        Sandbox box;
        MakeEditedPair(box.root());
        const Bytes twin = ReadFile(box / "r.txt.z8x");
        const CliOutcome outcome = answers ? RunCliIn(box.root(), command, Answering(std::string(*answers)))
                                           : RunCliIn(box.root(), command);
        EXPECT_EQ(outcome.status, status);
        const bool asked = answers && command.find("-f") == std::string_view::npos;
        EXPECT_EQ(outcome.err, (asked ? std::string(kPrompt) : std::string()) + std::string(err));
        EXPECT_TRUE(ReadFile(box / "r.txt") == *restored);
        EXPECT_TRUE(ReadFile(box / "r.txt.z8x") == twin);
        EXPECT_EQ(Tree(box.root()), "r.txt r.txt.z8x");
    }
}

TEST(CliExistingFiles, AreNotAskedAboutWhenStandardInputIsNoTerminal) {
    Sandbox box;
    MakeEditedPair(box.root());
    // Standard error is a terminal, but the "y" comes from a pipe: it is data, not an answer.
    const CliOutcome outcome = RunCliIn(box.root(), "r.txt.z8x", OnTerminal(80, "y\n"));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "z8x33-cli: r.txt: already exists; not replaced (use -f to replace it)\n");
    EXPECT_TRUE(ReadFile(box / "r.txt") == kNew);
}

TEST(CliExistingFiles, ARecursiveRunOverAFileAndItsTwinReplacesNeither) {
    Sandbox box;
    MakeEditedPair(box / "mixed");
    WriteFile(box / "mixed" / "other.txt", kNew);
    const CliOutcome outcome = RunCliIn(box.root(), "-r mixed");
    EXPECT_EQ(outcome.status, 1);
    const std::string r = DisplayName(fs::path("mixed") / "r.txt");
    EXPECT_EQ(outcome.err, "z8x33-cli: " + r + ".z8x: already exists; not replaced (use -f to replace it)\n" +
                               "z8x33-cli: " + r + ": already exists; not replaced (use -f to replace it)\n");
    EXPECT_TRUE(ReadFile(box / "mixed" / "r.txt") == kNew);
    EXPECT_EQ(Tree(box.root()), "mixed mixed/other.txt mixed/other.txt.z8x mixed/r.txt mixed/r.txt.z8x");
}

#ifndef _WIN32
// As gzip -f and zstd -f: a twin the user made read-only is still theirs to
// replace with -f; without it, it is kept like any other. Root would write it
// anyway: run as someone else.
TEST(CliExistingFilesUnprivileged, AReadOnlyTwinOfTheUsersOwnIsReplacedWithForce) {
    if (RunningAsRoot()) {
        ASSERT_EQ(RerunCurrentTestUnprivileged(), 0);
        return;
    }
    struct ForceCase {
        std::string_view command;
        int status;
        std::string_view err;
        const Bytes* restored;
    };
    const ForceCase cases[] = {
        {"r.txt.z8x", 1, "z8x33-cli: r.txt: already exists; not replaced (use -f to replace it)\n", &kNew},
        {"-f r.txt.z8x", 0, "", &kOld},
    };
    for (const auto& [command, status, err, restored] : cases) {
        SCOPED_TRACE(command);
        Sandbox box;
        MakeEditedPair(box.root());
        fs::permissions(box / "r.txt", fs::perms::owner_read);
        const CliOutcome outcome = RunCliIn(box.root(), command);
        EXPECT_EQ(outcome.status, status);
        EXPECT_EQ(outcome.err, err);
        EXPECT_TRUE(ReadFile(box / "r.txt") == *restored);
        EXPECT_EQ(Tree(box.root()), "r.txt r.txt.z8x");
    }
}
#endif

TEST(CliExistingFiles, WhatIsWrongWithTheSourceIsSaidFirst) {
    struct Source {
        std::string_view command;
        std::string_view err;
    };
    constexpr Source cases[] = {
        {"gone.txt", "z8x33-cli: gone.txt: no such file or directory\n"},
        {"folder", "z8x33-cli: folder: is a directory (use -r for folders)\n"},
    };
    for (const auto& [command, err] : cases) {
        SCOPED_TRACE(command);
        Sandbox box;
        WriteFile(box / "gone.txt.z8x", kOld);
        fs::create_directory(box / "folder");
        WriteFile(box / "folder.z8x", kOld);
        const CliOutcome outcome = RunCliIn(box.root(), command, Answering("y\n"));
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, err);
        EXPECT_EQ(Tree(box.root()), "folder folder.z8x gone.txt.z8x");
    }
}

// A twin has its source's length. One that has not (cut short by a kill or a
// power cut, or not the twin at all) is named as such, and still kept.
TEST(CliExistingFiles, ATwinOfAnotherLengthIsSaidToBePerhapsUnfinished) {
    struct LengthCase {
        std::string_view command;
        Bytes original, twin;
        int status;
        std::string_view err;
    };
    const Bytes text = PatternBytes(300), empty;
    const LengthCase cases[] = {
        {"r.txt", text, empty, 1,
         "z8x33-cli: r.txt.z8x: differs in length from r.txt: perhaps unfinished; -f replaces it\n"},
        {"r.txt.z8x", empty, text, 1,
         "z8x33-cli: r.txt: differs in length from r.txt.z8x: perhaps unfinished; -f replaces it\n"},
        {"r.txt", text, PatternBytes(299), 1,
         "z8x33-cli: r.txt.z8x: differs in length from r.txt: perhaps unfinished; -f replaces it\n"},
        // Of the same length: nothing to say but that it exists.
        {"r.txt", text, PatternBytes(300, 2), 1,
         "z8x33-cli: r.txt.z8x: already exists; not replaced (use -f to replace it)\n"},
        // An empty twin restored to standard output beside a real original.
        {"-dc r.txt.z8x", text, empty, 1,
         "z8x33-cli: r.txt.z8x: is empty, but r.txt beside it is not: perhaps unfinished\n"},
        {"-dc r.txt.z8x", empty, empty, 0, ""},
    };
    for (const auto& [command, original, twin, status, err] : cases) {
        SCOPED_TRACE(command);
        Sandbox box;
        WriteFile(box / "r.txt", original);
        WriteFile(box / "r.txt.z8x", twin);
        const CliOutcome outcome = RunCliIn(box.root(), command);
        EXPECT_EQ(outcome.status, status);
        EXPECT_EQ(outcome.err, err);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(ReadFile(box / "r.txt"), original);
        EXPECT_EQ(ReadFile(box / "r.txt.z8x"), twin);
    }
    Sandbox box;
    WriteFile(box / "r.txt", text);
    WriteFile(box / "r.txt.z8x", empty);
    EXPECT_EQ(RunCliIn(box.root(), "-f r.txt").status, 0);
    EXPECT_EQ(fs::file_size(box / "r.txt.z8x"), text.size());
}

}  // namespace
