// Files that cannot be done: each is named with its reason, in one wording per
// kind of failure, the others are still done, and the exit status says that
// something failed.

#include <gtest/gtest.h>

#include <sstream>

#include "cli_harness.h"
#include "platform/file.h"
#include "run_cli.h"
#include "support/os_helpers.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

#ifndef _WIN32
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
         "ok.txt ok.txt.z8x ro ro/a.txt ro/b.txt ro/b.txt.z8x tree tree/locked tree/locked/c.txt tree/open.txt "
         "보고서.docx"},
        {"ro/a.txt ok.txt", "z8x33-cli: ro/a.txt: cannot create a file in ro: permission denied\n",
         "ok.txt ok.txt.z8x ro ro/a.txt ro/b.txt ro/b.txt.z8x tree tree/locked tree/locked/c.txt tree/open.txt "
         "보고서.docx"},
        // -f would replace the read-only twin, but not in a folder that takes no new file.
        {"-f ro/b.txt", "z8x33-cli: ro/b.txt: cannot create a file in ro: permission denied\n",
         "ok.txt ro ro/a.txt ro/b.txt ro/b.txt.z8x tree tree/locked tree/locked/c.txt tree/open.txt 보고서.docx"},
        {"-r tree", "z8x33-cli: tree/locked: permission denied\n",
         "ok.txt ro ro/a.txt ro/b.txt ro/b.txt.z8x tree tree/locked tree/locked/c.txt tree/open.txt "
         "tree/open.txt.z8x 보고서.docx"},
    };
    for (const auto& [command, err, tree] : cases) {
        SCOPED_TRACE(command);
        Sandbox box;
        WriteFile(box / U8("보고서.docx"), PatternBytes(10));
        fs::permissions(box / U8("보고서.docx"), fs::perms::none);
        WriteFile(box / "ok.txt", PatternBytes(10));
        fs::create_directory(box / "ro");
        WriteFile(box / "ro" / "a.txt", PatternBytes(10));
        WriteFile(box / "ro" / "b.txt", PatternBytes(10));
        WriteFile(box / "ro" / "b.txt.z8x", PatternBytes(3, 5));
        fs::permissions(box / "ro" / "b.txt.z8x", fs::perms::owner_read);
        fs::permissions(box / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        fs::create_directories(box / "tree" / "locked");
        WriteFile(box / "tree" / "locked" / "c.txt", PatternBytes(10));
        WriteFile(box / "tree" / "open.txt", PatternBytes(10));
        fs::permissions(box / "tree" / "locked", fs::perms::none);

        const CliOutcome outcome = RunCliIn(box.root(), command);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, err);
        fs::permissions(box / "tree" / "locked", fs::perms::owner_all);
        fs::permissions(box / "ro", fs::perms::owner_all);
        EXPECT_TRUE(ReadFile(box / "ro" / "b.txt.z8x") == PatternBytes(3, 5));
        EXPECT_EQ(Tree(box.root()), tree);
    }
}
#endif

// A file another program holds reads alike whether it was to be read or written.
TEST(CliFailures, AHeldFileReadsTheSameAsSourceOrDestination) {
    struct Case {
        const char* command;
        const char* held;
        const char* err;
    };
    constexpr Case cases[] = {
        {"held.txt", "held.txt", "z8x33-cli: held.txt: in use by another program\n"},
        {"-c held.txt", "held.txt", "z8x33-cli: held.txt: in use by another program\n"},
        {"-f free.txt", "free.txt.z8x", "z8x33-cli: free.txt: cannot write free.txt.z8x: in use by another program\n"},
    };
    for (const auto& [command, held, err] : cases) {
        SCOPED_TRACE(command);
        Sandbox box;
        WriteFile(box / "held.txt", PatternBytes(10));
        WriteFile(box / "free.txt", PatternBytes(10));
        WriteFile(box / "free.txt.z8x", PatternBytes(4));
        z8x::platform::File holder;
        ASSERT_FALSE(z8x::platform::OpenSourceExclusive(box / held, holder));
        const CliOutcome outcome = RunCliIn(box.root(), command);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, err);
        EXPECT_EQ(outcome.out, "");
        holder.Close();
        EXPECT_EQ(Tree(box.root()), "free.txt free.txt.z8x held.txt");
        EXPECT_TRUE(ReadFile(box / "free.txt.z8x") == PatternBytes(4));
    }
}

TEST(CliFailures, NamesThatLeaveNothingAndFoldersInTheWayAreSaidPlainly) {
    struct Case {
        const char* command;
        const char* err;
    };
    constexpr Case cases[] = {
        // Restoring would name the folder the file sits in, or nothing at all.
        {"sub/z8x", "z8x33-cli: sub/z8x: no file name is left after removing z8x\n"},
        {"sub/.z8x", "z8x33-cli: sub/.z8x: no file name is left after removing z8x\n"},
        {"-d .z8x", "z8x33-cli: .z8x: no file name is left after removing z8x\n"},
        {"-d z8x", "z8x33-cli: z8x: no file name is left after removing z8x\n"},
        {"..z8x", "z8x33-cli: ..z8x: no file name is left after removing z8x\n"},
        {"-f sub/..z8x", "z8x33-cli: sub/..z8x: no file name is left after removing z8x\n"},
        // A folder where the file goes: no question, and -f would not help.
        {"box.z8x", "z8x33-cli: box.z8x: cannot write box: is a directory\n"},
        {"-f box.z8x", "z8x33-cli: box.z8x: cannot write box: is a directory\n"},
        {"box", "z8x33-cli: box: is a directory (use -r for folders)\n"},
        {"-c box", "z8x33-cli: box: is a directory (use -r for folders)\n"},
    };
    for (const auto& [command, err] : cases) {
        SCOPED_TRACE(command);
        Sandbox box;
        fs::create_directories(box / "sub");
        fs::create_directories(box / "box");
        for (const char* name : {"sub/z8x", "sub/.z8x", "sub/..z8x", ".z8x", "..z8x", "z8x", "box.z8x"}) {
            WriteFile(box / name, {1, 2});
        }
        const auto before = Tree(box.root());
        const CliOutcome outcome = RunCliIn(box.root(), command, Answering("y\n"));
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, err);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(Tree(box.root()), before);
    }
}

// Standard output that takes nothing more, like a full disk: said once, with its
// reason, and the run ends, since everything after would go there too.
TEST(CliFailures, AStandardOutputThatFailsIsNamedWithItsReasonAndEndsTheRun) {
    Sandbox box;
    WriteFile(box / "a.txt", PatternBytes(10));
    WriteFile(box / "b.txt", PatternBytes(10));
    CurrentFolder here(box.root());
    StringSource in("abc");
    StringSink out(std::make_error_code(std::errc::no_space_on_device));
    for (const std::string_view command : {"-c a.txt b.txt", "-s - a.txt", "--help"}) {
        SCOPED_TRACE(command);
        std::ostringstream err;
        EXPECT_EQ(RunCli(Words(command), CliStreams{in, out, err}), 1);
        EXPECT_EQ(err.str(), "z8x33-cli: standard output: no space left on device\n");
        EXPECT_EQ(Tree(box.root()), "a.txt b.txt");
    }
}

class FailingSource final : public ByteSource {
public:
    explicit FailingSource(std::error_code ec) : ec_(ec) {}
    std::error_code Read(std::span<std::byte>, std::size_t& got) override {
        got = 0;
        return ec_;
    }

private:
    std::error_code ec_;
};

TEST(CliFailures, AStandardInputThatFailsIsNamedWithItsReason) {
    struct Case {
        std::errc error;
        const char* err;
    };
    constexpr Case cases[] = {
        {std::errc::is_a_directory, "z8x33-cli: standard input: is a directory\n"},
        {std::errc::io_error, "z8x33-cli: standard input: input/output error\n"},
    };
    for (const auto& [error, expected] : cases) {
        SCOPED_TRACE(expected);
        FailingSource in(std::make_error_code(error));
        StringSink out;
        std::ostringstream err;
        EXPECT_EQ(RunCli(Words("-s -"), CliStreams{in, out, err}), 1);
        EXPECT_EQ(err.str(), expected);
        EXPECT_EQ(out.text(), "");
    }
}

}  // namespace
