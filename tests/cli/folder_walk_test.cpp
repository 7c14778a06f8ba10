// -r: every file under the folders given, each by its own name.

#include <gtest/gtest.h>

#include "cli_harness.h"
#include "support/os_helpers.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// A pending file that another pass is writing: the walk passes over it, and
// being held, it is no leftover for the passes to remove either.
constexpr const char* kPendingName = ".z8x-0123456789abcdef.part";

void MakeTree(const Sandbox& box) {
    fs::create_directories(box / "top" / "sub" / "deeper");
    fs::create_directories(box / "top" / "empty");
    WriteFile(box / "top" / "a.txt", PatternBytes(10, 1));
    WriteFile(box / "top" / "b.txt.z8x", PatternBytes(20, 2));
    WriteFile(box / "top" / "sub" / "c.txt", PatternBytes(30, 3));
    WriteFile(box / "top" / "sub" / "deeper" / "d.bin", PatternBytes(40, 4));
    WriteFile(box / "top" / "sub" / kPendingName, PatternBytes(50, 5));
    WriteFile(box / "loose.txt", PatternBytes(60, 6));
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

std::string Shown(const fs::path& path) { return DisplayName(path); }

TEST(CliRecursive, DoesEveryFileUnderTheFolderInNameOrderAndNoPendingFile) {
    Sandbox box;
    MakeTree(box);
    const PassHold writing(box / "top" / "sub" / kPendingName);
    ASSERT_TRUE(writing.held());
    const CliOutcome outcome = RunCliIn(box.root(), "-r top loose.txt", OnTerminal());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    const fs::path top = "top";
    EXPECT_EQ(NamesShown(outcome.err),
              (std::vector<std::string>{Shown(top / "a.txt"), Shown(top / "b.txt.z8x"), Shown(top / "sub" / "c.txt"),
                                        Shown(top / "sub" / "deeper" / "d.bin"), "loose.txt"}));
    EXPECT_EQ(Tree(box.root()),
              "loose.txt loose.txt.z8x top top/a.txt top/a.txt.z8x top/b.txt top/b.txt.z8x top/empty top/sub "
              "top/sub/" +
                  std::string(kPendingName) +
                  " top/sub/c.txt top/sub/c.txt.z8x top/sub/deeper top/sub/deeper/d.bin top/sub/deeper/d.bin.z8x");
}

TEST(CliRecursive, NeverTakesUpTheFilesItWrites) {
    Sandbox box;
    MakeTree(box);
    const PassHold writing(box / "top" / "sub" / kPendingName);
    ASSERT_TRUE(writing.held());
    const CliOutcome outcome = RunCliIn(box.root(), "-s -r top/sub");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(Tree(box / "top" / "sub"),
              std::string(kPendingName) + " c.txt c.txt.z8x deeper deeper/d.bin deeper/d.bin.z8x");
}

TEST(CliRecursive, WithoutRAFolderIsAFailureWithAHintAndWithItAMissingOneIs) {
    Sandbox box;
    MakeTree(box);
    const auto before = Tree(box.root());
    for (const auto& [command, err] : {std::pair{"top", "z8x33-cli: top: is a directory (use -r for folders)\n"},
                                       std::pair{"-r nowhere", "z8x33-cli: nowhere: no such file or directory\n"}}) {
        SCOPED_TRACE(command);
        const CliOutcome outcome = RunCliIn(box.root(), command);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, err);
        EXPECT_EQ(Tree(box.root()), before);
    }
}

// A pending file named on purpose is the user's to do.
TEST(CliRecursive, APendingFileNamedOnTheCommandLineIsDone) {
    Sandbox box;
    WriteFile(box / kPendingName, PatternBytes(5));
    EXPECT_EQ(RunCliIn(box.root(), std::string("-r ") + kPendingName).status, 0);
    EXPECT_EQ(Tree(box.root()), std::string(kPendingName) + " " + kPendingName + ".z8x");
}

}  // namespace
