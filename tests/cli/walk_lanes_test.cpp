// A walk's small files passed on two processors: the same twins and the same
// words, in the same order, as one processor writes and says them; a failing
// write said in its place; nothing left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <sstream>

#include "cli_harness.h"
#include "platform/processors.h"
#include "support/os_helpers.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// The run as a process allowed only one processor makes it: one file at a time.
CliOutcome RunOnOneProcessor(const fs::path& folder, std::string_view commandLine) {
    const OnOneProcessor one;
    EXPECT_TRUE(one.pinned());
    return RunCliIn(folder, commandLine);
}

// "f007": built in a stream, as GCC 12 warns wrongly of "f" + std::to_string(7).
std::string Numbered(char prefix, unsigned n, int width) {
    std::ostringstream name;
    name << prefix << std::setw(width) << std::setfill('0') << n;
    return name.str();
}

// 300 files in three folders: empty ones, ones of several requests, an old
// twin in the way (both it and its original fail), a link and a FIFO.
void MakeWalkTree(const fs::path& top) {
    for (unsigned folder = 0; folder < 3; ++folder) fs::create_directories(top / Numbered('d', folder, 1));
    for (std::uint32_t i = 0; i < 300; ++i) {
        const std::size_t size = i % 50 == 0 ? 0 : i % 97 == 0 ? 700'000 : (i * 13) % 2000 + 1;
        WriteFile(top / Numbered('d', i % 3, 1) / Numbered('f', i, 3), PatternBytes(size, i));
    }
    WriteFile(top / "d1" / "f100.z8x", PatternBytes(5, 999));
    fs::create_symlink("f001", top / "d1" / "f001-link");
    ASSERT_TRUE(MakeFifo(top / "d2" / "f002-fifo"));
}

// Every file under `folder` with its bytes, by relative path.
std::map<std::string, Bytes> Contents(const fs::path& folder) {
    std::map<std::string, Bytes> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && !entry.is_symlink()) {
            contents[fs::relative(entry.path(), folder).string()] = ReadFile(entry.path());
        }
    }
    return contents;
}

TEST(CliWalkLanes, WritesAndSaysWhatOneProcessorWritesAndSaysInTheWalksOrder) {
    if (z8x::platform::UsableProcessors() < 2) GTEST_SKIP() << "one processor: the walk takes one file at a time";
    for (const char* options : {"-r", "-r -f"}) {
        SCOPED_TRACE(options);
        Sandbox shared, single;
        MakeWalkTree(shared / "top");
        MakeWalkTree(single / "top");
        const std::string command = std::string(options) + " top";
        const CliOutcome onTwo = RunCliIn(shared.root(), command);
        const CliOutcome onOne = RunOnOneProcessor(single.root(), command);
        EXPECT_EQ(onTwo.status, onOne.status);
        EXPECT_EQ(onTwo.err, onOne.err);
        EXPECT_NE(onTwo.err.find("f002-fifo"), std::string::npos);
        EXPECT_NE(onTwo.err.find("f001-link"), std::string::npos);
        EXPECT_EQ(Tree(shared.root()), Tree(single.root()));
        const auto twoWrote = Contents(shared.root());
        EXPECT_EQ(twoWrote.size(), Contents(single.root()).size());
        EXPECT_TRUE(twoWrote == Contents(single.root()));
        EXPECT_TRUE(twoWrote.contains("top/d0/f099.z8x"));
    }
}

// Files past a size limit fail where they stand in the walk; the rest are written.
TEST(CliWalkLanes, AFailingWriteIsSaidInItsPlaceAndLeavesNothing) {
    Sandbox box;
    const fs::path top = box / "top";
    fs::create_directories(top);
    std::vector<std::string> expected;
    for (unsigned i = 0; i < 40; ++i) {
        const std::string name = Numbered('f', 10 + i, 2);
        const bool big = i == 5 || i == 30;
        WriteFile(top / name, PatternBytes(big ? (2u << 20) : 100, i));
        expected.push_back(name);
        if (!big) expected.push_back(Numbered('f', 10 + i, 2).append(".z8x"));
    }
    std::sort(expected.begin(), expected.end());
    const int status = RunWithFileSizeLimit(1u << 20, [&] {
        const CliOutcome outcome = RunCliIn(box.root(), "-r top");
        std::ofstream(box / "err.txt") << outcome.err;
        return outcome.status;
    });
    EXPECT_EQ(status, 1);
    std::ifstream said(box / "err.txt");
    const std::string err((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
    EXPECT_EQ(err,
              "z8x33-cli: top/f15: cannot write top/f15.z8x: file too large\n"
              "z8x33-cli: top/f40: cannot write top/f40.z8x: file too large\n");
    EXPECT_EQ(ListFolder(top), expected);
}

}  // namespace
