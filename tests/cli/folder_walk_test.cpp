// -r: every file under the folders given, each by its own name.

#include <gtest/gtest.h>

#include "cli_harness.h"
#include "support/os_helpers.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

void MakeTree(const Sandbox& box) {
    fs::create_directories(box / "top" / "sub" / "deeper");
    fs::create_directories(box / "top" / "empty");
    fs::create_directories(box / "elsewhere");
    WriteFile(box / "top" / "a.txt", PatternBytes(10, 1));
    WriteFile(box / "top" / "b.txt.z8x", PatternBytes(20, 2));
    WriteFile(box / "top" / "sub" / "c.txt", PatternBytes(30, 3));
    WriteFile(box / "top" / "sub" / "deeper" / "d.bin", PatternBytes(40, 4));
    WriteFile(box / "elsewhere" / "e.txt", PatternBytes(50, 5));
    WriteFile(box / "loose.txt", PatternBytes(60, 6));
    fs::create_symlink("a.txt", box / "top" / "link-to-a");
    fs::create_directory_symlink("../elsewhere", box / "top" / "outside");
    ASSERT_TRUE(MakeFifo(box / "top" / "pipe"));
}

// The names the progress line showed, in order: it shows each file as it starts.
std::vector<std::string> NamesShown(const std::string& err) {
    std::vector<std::string> names;
    for (std::size_t at = err.find('\r'); at != std::string::npos;) {
        const auto next = err.find('\r', at + 1);
        const std::string line = err.substr(at + 1, next == std::string::npos ? next : next - at - 1);
        const auto gap = line.find("  ");
        if (gap != std::string::npos && (names.empty() || names.back() != line.substr(0, gap))) {
            names.push_back(line.substr(0, gap));
        }
        at = next;
    }
    return names;
}

TEST(CliRecursive, DoesEveryFileUnderTheFolderInNameOrderAndFollowsNoFolderLink) {
    Sandbox box;
    MakeTree(box);
    const CliOutcome outcome = RunCliIn(box.root(), "-r top loose.txt", OnTerminal());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(NamesShown(outcome.err), (std::vector<std::string>{"top/a.txt", "top/b.txt.z8x", "top/link-to-a",
                                                                 "top/sub/c.txt", "top/sub/deeper/d.bin",
                                                                 "loose.txt"}));
    EXPECT_EQ(Tree(box.root()),
              "elsewhere elsewhere/e.txt loose.txt loose.txt.z8x top top/a.txt top/a.txt.z8x top/b.txt "
              "top/b.txt.z8x top/empty top/link-to-a top/link-to-a.z8x top/outside top/pipe top/sub "
              "top/sub/c.txt top/sub/c.txt.z8x top/sub/deeper top/sub/deeper/d.bin top/sub/deeper/d.bin.z8x");
    // Through the link, the bytes of the file it points to.
    EXPECT_TRUE(ReadFile(box / "top" / "link-to-a.z8x") == ReadFile(box / "top" / "a.txt.z8x"));
}

TEST(CliRecursive, NeverTakesUpTheFilesItWrites) {
    Sandbox box;
    MakeTree(box);
    const CliOutcome outcome = RunCliIn(box.root(), "-s -r top/sub");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(Tree(box / "top" / "sub"), "c.txt c.txt.z8x deeper deeper/d.bin deeper/d.bin.z8x");
}

TEST(CliRecursive, WithoutRAFolderIsAFailureAndWithItAMissingOneIs) {
    Sandbox box;
    MakeTree(box);
    const auto before = Tree(box.root());
    for (const auto& [command, err] : {std::pair{"top", "z8x33-cli: top: is a directory\n"},
                                       std::pair{"-r nowhere", "z8x33-cli: nowhere: no such file or directory\n"}}) {
        SCOPED_TRACE(command);
        const CliOutcome outcome = RunCliIn(box.root(), command);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, err);
        EXPECT_EQ(Tree(box.root()), before);
    }
}

}  // namespace
