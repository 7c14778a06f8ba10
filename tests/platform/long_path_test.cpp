// Windows file operations on folders deeper than 260 characters: each one
// reaches the deep file itself, whatever the length.

#include <gtest/gtest.h>

#include "codec/file_pass.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/folder_listing.h"
#include "platform/trash.h"
#include "support/long_paths.h"
#include "support/private_folders.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;
using z8x::platform::FolderEntry;

class LongPath : public ::testing::Test {
protected:
    LongPath() {
        WriteFile(Extended(deep_.path() / "a.txt"), PatternBytes(5000, 1));
        WriteFile(Extended(deep_.path() / "b.bin"), PatternBytes(70, 2));
        fs::create_directory(Extended(deep_.path() / "sub"));
        // Files of the same names near the root: an operation that lost the
        // deep path would meet these instead.
        WriteFile(box_ / "a.txt", PatternBytes(10, 9));
        WriteFile(box_ / "b.bin", PatternBytes(10, 9));
    }

    fs::path Deep(const char* name) const { return deep_.path() / name; }

    Sandbox box_;
    DeepFolder deep_{box_.root(), 300};
};

TEST_F(LongPath, TheFolderIsListedAndLooksLikeOne) {
    ASSERT_GT(deep_.path().native().size(), 300u);
    EXPECT_TRUE(z8x::platform::IsFolder(deep_.path()));
    EXPECT_FALSE(z8x::platform::IsFolder(Deep("a.txt")));
    std::vector<FolderEntry> entries;
    ASSERT_FALSE(z8x::platform::ListFolder(deep_.path(), entries));
    std::vector<std::pair<fs::path, FolderEntry::Kind>> listed;
    for (const FolderEntry& entry : entries) listed.emplace_back(entry.path, entry.kind);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::pair<fs::path, FolderEntry::Kind>>{{Deep("a.txt"), FolderEntry::Kind::File},
                                                                           {Deep("b.bin"), FolderEntry::Kind::File},
                                                                           {Deep("sub"), FolderEntry::Kind::Folder}}));
    entries.clear();
    ASSERT_FALSE(z8x::platform::ListFolder(Deep("sub"), entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(z8x::platform::ListFolder(Deep("missing"), entries));
}

TEST_F(LongPath, OpensAndLooksReachTheDeepFile) {
    z8x::platform::File file;
    z8x::platform::SourceStamp stamp;
    ASSERT_FALSE(z8x::platform::OpenSourceExclusive(Deep("a.txt"), file, &stamp));
    EXPECT_EQ(stamp.size, 5000u);
    file.Close();

    bool existed = false;
    ASSERT_FALSE(z8x::platform::OpenExistingForWriteExclusive(Deep("b.bin"), file, existed));
    EXPECT_TRUE(existed);
    file.Close();
    ASSERT_FALSE(z8x::platform::OpenExistingForWriteExclusive(Deep("c.bin"), file, existed));
    EXPECT_FALSE(existed);

    z8x::platform::Occupant occupant{};
    ASSERT_FALSE(z8x::platform::WhatIsAt(Deep("b.bin"), occupant));
    EXPECT_EQ(occupant, z8x::platform::Occupant::Other);
    ASSERT_FALSE(z8x::platform::WhatIsAt(Deep("sub"), occupant));
    EXPECT_EQ(occupant, z8x::platform::Occupant::Folder);
    ASSERT_FALSE(z8x::platform::WhatIsAt(Deep("c.bin"), occupant));
    EXPECT_EQ(occupant, z8x::platform::Occupant::Nothing);
}

// Create, write, name, replace: every step of a pass, in the deep folder only.
TEST_F(LongPath, PassesWriteNewAndReplaceOldFilesThere) {
    PassOptions options;
    options.blockPause = std::chrono::milliseconds{0};
    ASSERT_TRUE(RunFilePass(Direction::Scramble, Deep("a.txt"), Deep("a.txt.z8x"), options).ok());
    ASSERT_TRUE(RunFilePass(Direction::Restore, Deep("a.txt.z8x"), Deep("b.bin"), options).ok());
    EXPECT_EQ(ReadFile(Extended(Deep("b.bin"))), PatternBytes(5000, 1));
    options.replaceExisting = false;
    EXPECT_EQ(RunFilePass(Direction::Scramble, Deep("b.bin"), Deep("a.txt.z8x"), options).error,
              PassError::DestinationExists);

    EXPECT_EQ(NamesIn(deep_.path()), (std::vector<std::string>{"a.txt", "a.txt.z8x", "b.bin", "sub"}));
    EXPECT_EQ(ReadFile(box_ / "a.txt"), PatternBytes(10, 9));
    EXPECT_EQ(ReadFile(box_ / "b.bin"), PatternBytes(10, 9));
}

// The files in the tests' trash, by content.
bool TrashHolds(const Bytes& content) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(TrashedFilesFolder(), ec)) {
        if (entry.is_regular_file() && ReadFile(entry.path()) == content) return true;
    }
    return false;
}

// The shell takes no path of 260 characters or more: a deep file goes to the
// Recycle Bin by its short name while that is short enough, and stays where
// even that is too long.
TEST_F(LongPath, TheTrashTakesADeepFileByItsShortNameOrRefusesIt) {
    // The tests' own trash: what earlier runs left there must not count.
    std::error_code ignored;
    fs::remove_all(TrashedFilesFolder(), ignored);
    ASSERT_TRUE(z8x::platform::MoveToTrash(Deep("b.bin")) == std::error_code{});
    EXPECT_EQ(NamesIn(deep_.path()), (std::vector<std::string>{"a.txt", "sub"}));
    EXPECT_TRUE(TrashHolds(PatternBytes(70, 2)));

    // About forty levels: more than 260 characters even in short names.
    fs::create_directory(box_ / "deeper");
    DeepFolder deeper(box_ / "deeper", 2000);
    const Bytes kept = PatternBytes(80, 4);
    WriteFile(Extended(deeper.path() / "c.bin"), kept);
    EXPECT_EQ(z8x::platform::MoveToTrash(deeper.path() / "c.bin"), std::errc::operation_not_supported);
    EXPECT_EQ(ReadFile(Extended(deeper.path() / "c.bin")), kept);
    EXPECT_FALSE(TrashHolds(kept));

    EXPECT_EQ(z8x::platform::MoveToTrash(Deep("missing")), std::errc::no_such_file_or_directory);
}

}  // namespace
