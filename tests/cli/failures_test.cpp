// Files that cannot be done: each is named with its reason, the others are
// still done, and the exit status says that something failed.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "cli_harness.h"
#include "platform/file.h"
#include "run_cli.h"
#include "support/os_helpers.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

TEST(CliFailuresUnprivileged, PermissionDeniedNamesTheFileThatRefused) {
    if (RunningAsRoot()) {
        ASSERT_EQ(RerunCurrentTestUnprivileged(), 0);
        return;
    }
    struct Case {
        std::string_view command;
        std::string_view err;
        std::string_view tree;
    };
    constexpr Case cases[] = {
        {"보고서.docx ok.txt", "z8x33-cli: 보고서.docx: permission denied\n",
         "ok.txt ok.txt.z8x ro ro/a.txt tree tree/locked tree/locked/c.txt tree/open.txt 보고서.docx"},
        {"ro/a.txt ok.txt", "z8x33-cli: ro/a.txt: cannot create a file in ro: permission denied\n",
         "ok.txt ok.txt.z8x ro ro/a.txt tree tree/locked tree/locked/c.txt tree/open.txt 보고서.docx"},
        {"-r tree", "z8x33-cli: tree/locked: permission denied\n",
         "ok.txt ro ro/a.txt tree tree/locked tree/locked/c.txt tree/open.txt tree/open.txt.z8x 보고서.docx"},
    };
    for (const auto& [command, err, tree] : cases) {
        SCOPED_TRACE(command);
        Sandbox box;
        WriteFile(box / u8"보고서.docx", PatternBytes(10));
        fs::permissions(box / u8"보고서.docx", fs::perms::none);
        WriteFile(box / "ok.txt", PatternBytes(10));
        fs::create_directory(box / "ro");
        WriteFile(box / "ro" / "a.txt", PatternBytes(10));
        fs::permissions(box / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        fs::create_directories(box / "tree" / "locked");
        WriteFile(box / "tree" / "locked" / "c.txt", PatternBytes(10));
        WriteFile(box / "tree" / "open.txt", PatternBytes(10));
        fs::permissions(box / "tree" / "locked", fs::perms::none);

        const CliOutcome outcome = RunCliIn(box.root(), command);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, err);
        fs::permissions(box / "tree" / "locked", fs::perms::owner_all);
        EXPECT_EQ(Tree(box.root()), tree);
    }
}

TEST(CliFailuresUnprivileged, AReadOnlyDestinationIsNamedAndKept) {
    if (RunningAsRoot()) {
        ASSERT_EQ(RerunCurrentTestUnprivileged(), 0);
        return;
    }
    Sandbox box;
    WriteFile(box / "a.txt", PatternBytes(10));
    WriteFile(box / "a.txt.z8x", PatternBytes(3, 5));
    fs::permissions(box / "a.txt.z8x", fs::perms::owner_read);
    const CliOutcome outcome = RunCliIn(box.root(), "a.txt");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "z8x33-cli: a.txt: cannot write a.txt.z8x: permission denied\n");
    EXPECT_TRUE(ReadFile(box / "a.txt.z8x") == PatternBytes(3, 5));
    EXPECT_EQ(Tree(box.root()), "a.txt a.txt.z8x");
}

TEST(CliFailures, SourcesThatAreNotPlainFilesOrAreHeldAreRefusedInWords) {
    struct Case {
        const char* command;
        std::function<void(const Sandbox&, z8x::platform::File&)> arrange;
        const char* err;
    };
    const Case cases[] = {
        {"pipe", [](const Sandbox& box, auto&) { ASSERT_TRUE(MakeFifo(box / "pipe")); },
         "z8x33-cli: pipe: not a regular file\n"},
        {"held.txt",
         [](const Sandbox& box, z8x::platform::File& holder) {
             WriteFile(box / "held.txt", PatternBytes(10));
             ASSERT_FALSE(z8x::platform::OpenSourceExclusive(box / "held.txt", holder));
         },
         "z8x33-cli: held.txt: in use by another program\n"},
        {"-c held.txt",
         [](const Sandbox& box, z8x::platform::File& holder) {
             WriteFile(box / "held.txt", PatternBytes(10));
             ASSERT_FALSE(z8x::platform::OpenSourceExclusive(box / "held.txt", holder));
         },
         "z8x33-cli: held.txt: in use by another program\n"},
    };
    for (const auto& [command, arrange, err] : cases) {
        SCOPED_TRACE(command);
        Sandbox box;
        z8x::platform::File holder;
        arrange(box, holder);
        const auto before = Tree(box.root());
        const CliOutcome outcome = RunCliIn(box.root(), command);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, err);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(Tree(box.root()), before);
    }
}

// A standard output that takes nothing, like a closed pipe or a full disk.
TEST(CliFailures, AStandardOutputThatRefusesBytesFailsEachFileSentThere) {
    Sandbox box;
    WriteFile(box / "a.txt", PatternBytes(10));
    WriteFile(box / "b.txt", PatternBytes(10));
    CurrentFolder here(box.root());
    std::istringstream in("abc");
    std::ostream out(nullptr);
    std::ostringstream err;
    const std::vector<std::string> args = {"-c", "a.txt", "b.txt"};
    EXPECT_EQ(RunCli(args, CliStreams{in, out, err}), 1);
    EXPECT_EQ(err.str(),
              "z8x33-cli: a.txt: cannot write to standard output\n"
              "z8x33-cli: b.txt: cannot write to standard output\n");
    EXPECT_EQ(Tree(box.root()), "a.txt b.txt");
}

}  // namespace
