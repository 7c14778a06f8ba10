// What stands at the destination's name: a link is replaced, never written
// through; a FIFO or device is never opened; a read-only file is the user's
// to replace with -f alone; a name that restoring leaves empty is refused.

#include "codec/file_pass.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string_view>

#include "batch/scramble_file.h"
#include "codec/names.h"
#include "platform/errors.h"
#include "support/os_helpers.h"
#include "support/private_folders.h"
#include "support/sandbox.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

PassOptions Replacing() {
    PassOptions options;
    options.requestSize = 64 << 10;
    options.blockPause = std::chrono::milliseconds{0};
    return options;
}

TEST(DestinationName, RestoringANameThatLeavesNoFileNameIsRefused) {
    for (const char* name : {"z8x", ".z8x", "..z8x", "...z8x", "Z8X"}) {
        SCOPED_TRACE(name);
        Sandbox box;
        WriteFile(box / name, PatternBytes(10));
        const auto before = ListFolder(box.root());
        PassResult why;
        EXPECT_EQ(RestoreFile(box / name, {}, &why), 0);
        EXPECT_EQ(why.error, PassError::NoFileName);
        EXPECT_EQ(ListFolder(box.root()), before);
    }
    EXPECT_TRUE(NamesAFileBeside("dir/a.txt.z8x", "dir/a.txt"));
    EXPECT_TRUE(NamesAFileBeside("a.txt.z8x", "a.txt"));
    EXPECT_FALSE(NamesAFileBeside("dir/z8x", "dir"));
    EXPECT_FALSE(NamesAFileBeside("z8x", ""));
}

// The new file takes the old one's name only after it went aside; should it
// then fail to, the old file is put back.
TEST(DestinationSetAside, AFileSetAsideIsPutBackWhenTheNewOneCannotTakeItsPlace) {
    Sandbox box;
    WriteFile(box / "a.txt", PatternBytes(1000));
    WriteFile(box / "a.txt.z8x", PatternBytes(10, 4));
    PassOptions options = Replacing();
    bool putBack = false;
    options.setAsideReplaced = [&](const fs::path& replaced) {
        fs::rename(replaced, box / "aside");
        // Something the new file cannot be renamed over takes the name.
        fs::create_directories(replaced / "in-the-way");
        return std::error_code{};
    };
    options.putBackReplaced = [&](const fs::path& replaced) {
        putBack = true;
        fs::remove_all(replaced);
        fs::rename(box / "aside", replaced);
    };
    const PassResult result = RunFilePass(Direction::Scramble, box / "a.txt", box / "a.txt.z8x", options);
    EXPECT_EQ(result.error, PassError::Replace);
    EXPECT_TRUE(putBack);
    EXPECT_TRUE(ReadFile(box / "a.txt.z8x") == PatternBytes(10, 4));
    EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"a.txt", "a.txt.z8x"}));
}

#ifndef _WIN32
Bytes Scrambled(Bytes bytes) {
    TransformAt(Direction::Scramble, 0, std::as_writable_bytes(std::span(bytes)));
    return bytes;
}

// As gzip -f: the link goes, the new file takes its name, and what the link
// led to is not touched, whatever it is and whoever waits on it.
TEST(DestinationLink, IsReplacedByTheNewFileAndItsTargetIsUntouched) {
    struct Case {
        const char* what;
        const char* target;  // in the sandbox unless absolute
        bool reader;
    };
    constexpr Case cases[] = {
        {"FIFO without a reader", "fifo", false}, {"FIFO with a reader", "fifo", true},
        {"device", "/dev/null", false},           {"device of our own", "null-like", false},
        {"regular file", "target.txt", false},    {"nothing", "nowhere", false},
    };
    for (const auto& [what, target, withReader] : cases) {
        SCOPED_TRACE(what);
        Sandbox box;
        const Bytes plain = PatternBytes(3000);
        WriteFile(box / "doc", plain);
        ASSERT_TRUE(MakeFifo(box / "fifo"));
        WriteFile(box / "target.txt", PatternBytes(20, 6));
        const bool ownDevice = std::string_view(target) == "null-like";
        if (ownDevice && (!RunningAsRoot() || ::mknod((box / target).c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)) {
            continue;
        }
        const fs::path to = fs::path(target).is_absolute() ? fs::path(target) : box / target;
        fs::create_symlink(to, box / "doc.z8x");
        const int reader = withReader ? ::open((box / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;

        const PassResult result = RunFilePass(Direction::Scramble, box / "doc", box / "doc.z8x", Replacing());
        ASSERT_TRUE(result.ok()) << DescribePassError(result.error) << ": " << result.os.message();
        EXPECT_FALSE(fs::is_symlink(box / "doc.z8x"));
        EXPECT_TRUE(ReadFile(box / "doc.z8x") == Scrambled(plain));
        if (reader >= 0) {
            EXPECT_FALSE(WriterCame(reader));
            ::close(reader);
        }
        EXPECT_TRUE(fs::is_fifo(box / "fifo"));
        EXPECT_TRUE(ReadFile(box / "target.txt") == PatternBytes(20, 6));
        EXPECT_TRUE(fs::is_character_file(to) || !ownDevice);
    }
}

// The window sets a link aside like any file it replaces: the link itself
// goes to the trash, and what it led to stays where it is, unopened.
TEST(DestinationLink, TheWindowMovesTheLinkItselfToTheTrash) {
    Sandbox box;
    const Bytes plain = PatternBytes(3000);
    WriteFile(box / "doc", plain);
    WriteFile(box / "target.txt", PatternBytes(20, 6));
    fs::create_symlink(box / "target.txt", box / "doc.z8x");
    ASSERT_EQ(ScrambleFile(box / "doc"), 1);
    EXPECT_FALSE(fs::is_symlink(box / "doc.z8x"));
    EXPECT_TRUE(ReadFile(box / "doc.z8x") == Scrambled(plain));
    EXPECT_TRUE(ReadFile(box / "target.txt") == PatternBytes(20, 6));
    bool linkInTrash = false;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(TrashedFilesFolder(), ec)) {
        if (entry.is_symlink() && fs::read_symlink(entry.path()) == box / "target.txt") linkInTrash = true;
    }
    EXPECT_TRUE(linkInTrash);
}

// Not a link but the thing itself: refused alike, reader or not, and never opened.
TEST(DestinationSpecial, AFifoAtTheDestinationIsRefusedWithoutBeingOpened) {
    for (const bool withReader : {false, true}) {
        SCOPED_TRACE(withReader ? "with a reader" : "without a reader");
        Sandbox box;
        WriteFile(box / "doc", PatternBytes(100));
        ASSERT_TRUE(MakeFifo(box / "doc.z8x"));
        const int reader = withReader ? ::open((box / "doc.z8x").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        const PassResult result = RunFilePass(Direction::Scramble, box / "doc", box / "doc.z8x", Replacing());
        EXPECT_EQ(result.error, PassError::DestinationOpen);
        EXPECT_EQ(result.os, z8x::platform::FileError::NotRegularFile);
        if (reader >= 0) {
            EXPECT_FALSE(WriterCame(reader));
            ::close(reader);
        }
        EXPECT_TRUE(fs::is_fifo(box / "doc.z8x"));
        EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"doc", "doc.z8x"}));
    }
}

// The window keeps a read-only file; the command line's -f replaces one of the
// user's own, as gzip -f does. Root could write it anyway: run as someone else.
TEST(DestinationReadOnlyUnprivileged, IsReplacedOnlyWhenTheCallerSaysSo) {
    if (RunningAsRoot()) {
        ASSERT_EQ(RerunCurrentTestUnprivileged(), 0);
        return;
    }
    for (const bool replaceReadOnly : {false, true}) {
        SCOPED_TRACE(replaceReadOnly ? "-f" : "window");
        Sandbox box;
        const Bytes plain = PatternBytes(500);
        WriteFile(box / "a.txt", plain);
        ::chmod((box / "a.txt").c_str(), 0640);
        WriteFile(box / "a.txt.z8x", PatternBytes(10, 4));
        fs::permissions(box / "a.txt.z8x", fs::perms::owner_read);
        PassOptions options = Replacing();
        options.replaceReadOnly = replaceReadOnly;
        const PassResult result = RunFilePass(Direction::Scramble, box / "a.txt", box / "a.txt.z8x", options);
        if (replaceReadOnly) {
            ASSERT_TRUE(result.ok()) << DescribePassError(result.error);
            EXPECT_TRUE(ReadFile(box / "a.txt.z8x") == Scrambled(plain));
            EXPECT_EQ(PermissionBits(box / "a.txt.z8x"), 0640u);
        } else {
            EXPECT_EQ(result.error, PassError::DestinationOpen);
            EXPECT_TRUE(ReadFile(box / "a.txt.z8x") == PatternBytes(10, 4));
        }
        EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"a.txt", "a.txt.z8x"}));
        // The window's own pass refuses it too.
        if (!replaceReadOnly) {
            EXPECT_EQ(ScrambleFile(box / "a.txt"), 0);
        }
    }
}
#endif

}  // namespace
