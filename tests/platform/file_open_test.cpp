// What the exclusive opens say when they refuse: the kinds the front-ends word.

#include "platform/errors.h"
#include "platform/file.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/os_helpers.h"
#include "support/sandbox.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using namespace testing_support;
using z8x::platform::ErrorKind;
using z8x::platform::File;
namespace fs = std::filesystem;

ErrorKind SourceRefusal(const fs::path& path) {
    File file;
    return z8x::platform::ClassifyError(z8x::platform::OpenSourceExclusive(path, file));
}

ErrorKind DestinationRefusal(const fs::path& path) {
    File file;
    bool existed = false;
    return z8x::platform::ClassifyError(z8x::platform::OpenExistingForWriteExclusive(path, file, existed));
}

TEST(FileOpen, RefusalsComeWithTheirKind) {
    Sandbox box;
    WriteFile(box / u8"파일.txt", PatternBytes(10));
    fs::create_directory(box / "folder");
    File holder;
    ASSERT_FALSE(z8x::platform::OpenSourceExclusive(box / u8"파일.txt", holder));

    EXPECT_EQ(SourceRefusal(box / "missing.txt"), ErrorKind::NotFound);
    EXPECT_EQ(SourceRefusal(box / "no-such-folder" / "a.txt"), ErrorKind::NotFound);
    EXPECT_EQ(SourceRefusal(box / "folder"), ErrorKind::IsFolder);
#ifndef _WIN32
    // "파일.txt/": a file where a folder is needed.
    EXPECT_EQ(SourceRefusal(box / u8"파일.txt" / ""), ErrorKind::NotAFolder);
    EXPECT_EQ(SourceRefusal(box / u8"파일.txt" / "a"), ErrorKind::NotAFolder);
#endif
    EXPECT_EQ(SourceRefusal(box / u8"파일.txt"), ErrorKind::InUse);
    EXPECT_EQ(DestinationRefusal(box / "folder"), ErrorKind::IsFolder);
    EXPECT_EQ(DestinationRefusal(box / u8"파일.txt"), ErrorKind::InUse);
    EXPECT_EQ(DestinationRefusal(box / "missing.txt"), ErrorKind::None);
#ifndef _WIN32
    ASSERT_TRUE(MakeFifo(box / "pipe"));
    EXPECT_EQ(SourceRefusal(box / "pipe"), ErrorKind::NotRegular);
    EXPECT_EQ(SourceRefusal("/dev/null"), ErrorKind::NotRegular);
#else
    // A device's name is refused as that, before anything is opened.
    EXPECT_EQ(SourceRefusal(L"NUL"), ErrorKind::ReservedDeviceName);
#endif
}

TEST(FileOpen, OnlyTheExactNamesOfPendingFilesCountAsThem) {
    struct Case {
        const char* name;
        bool pending;
    };
    constexpr Case cases[] = {
        {".z8x-0123456789abcdef.part", true},
        {".z8x-00000000deadbeef.part", true},
        {".z8x-0123456789ABCDEF.part", false},
        {".z8x-0123456789abcde.part", false},
        {".z8x-0123456789abcdef0.part", false},
        {".z8x-0123456789abcdeg.part", false},
        {".z8x-my-notes.part", false},
        {"z8x-0123456789abcdef.part", false},
        {".z8x-0123456789abcdef.part.txt", false},
    };
    for (const auto& [name, pending] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(z8x::platform::IsPendingFileName(fs::path("folder") / name), pending);
    }
}

#ifndef _WIN32
// Whatever the destination's name leads to is looked at, never opened: a
// FIFO's reader is not woken, a device not opened, a link's target untouched.
TEST(FileOpen, TheDestinationIsLookedAtWithoutOpeningOrFollowingIt) {
    Sandbox box;
    ASSERT_TRUE(MakeFifo(box / "fifo"));
    WriteFile(box / "target.txt", PatternBytes(10));
    fs::create_symlink(box / "fifo", box / "link-to-fifo");
    fs::create_symlink("/dev/null", box / "link-to-device");
    fs::create_symlink("target.txt", box / "link-to-file");
    fs::create_symlink("nowhere", box / "dangling");
    const int reader = ::open((box / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    struct Case {
        const char* name;
        ErrorKind refusal;
        bool existed;
    };
    constexpr Case cases[] = {
        {"fifo", ErrorKind::NotRegular, false},    {"link-to-fifo", ErrorKind::None, true},
        {"link-to-device", ErrorKind::None, true}, {"link-to-file", ErrorKind::None, true},
        {"dangling", ErrorKind::None, true},
    };
    for (const auto& [name, refusal, existed] : cases) {
        SCOPED_TRACE(name);
        File file;
        bool there = false;
        EXPECT_EQ(z8x::platform::ClassifyError(z8x::platform::OpenExistingForWriteExclusive(box / name, file, there)),
                  refusal);
        EXPECT_FALSE(file.IsOpen());
        if (refusal == ErrorKind::None) {
            EXPECT_EQ(there, existed);
        }
        EXPECT_FALSE(WriterCame(reader));
    }
    ::close(reader);
    EXPECT_EQ(DestinationRefusal("/dev/null"), ErrorKind::NotRegular);
    EXPECT_TRUE(ReadFile(box / "target.txt") == PatternBytes(10));
}

// Root writes a read-only file anyway: as its owner, but not root.
TEST(FileOpenUnprivileged, AReadOnlyFileOfTheUsersOwnIsToldApart) {
    if (RunningAsRoot()) {
        ASSERT_EQ(RerunCurrentTestUnprivileged(), 0);
        return;
    }
    Sandbox box;
    WriteFile(box / "mine.txt", PatternBytes(10));
    fs::permissions(box / "mine.txt", fs::perms::owner_read);
    File file;
    bool existed = false;
    const auto ec = z8x::platform::OpenExistingForWriteExclusive(box / "mine.txt", file, existed);
    EXPECT_EQ(ec, z8x::platform::FileError::OwnReadOnly);
    EXPECT_EQ(z8x::platform::ClassifyError(ec), ErrorKind::AccessDenied);
    EXPECT_FALSE(file.IsOpen());
    // Someone else's: the system's own refusal.
    EXPECT_EQ(DestinationRefusal("/etc/passwd"), ErrorKind::AccessDenied);
}

// What a hold keeps can be named again after its name went elsewhere (the
// trash), and never over something that took the name meanwhile.
TEST(FileOpen, AHeldFileOrLinkCanBeGivenItsNameBack) {
    Sandbox box;
    WriteFile(box / "old.txt", PatternBytes(10, 3));
    fs::create_symlink("old.txt", box / "link");
    for (const char* name : {"old.txt", "link"}) {
        SCOPED_TRACE(name);
        File hold;
        ASSERT_FALSE(z8x::platform::HoldName(box / name, hold));
        ASSERT_TRUE(hold.IsOpen());
        fs::create_directory(box / "trash");
        fs::rename(box / name, box / "trash" / name);
        ASSERT_FALSE(hold.NameAgain(box / name));
        EXPECT_EQ(fs::is_symlink(box / name), std::string_view(name) == "link");
        EXPECT_TRUE(ReadFile(box / name) == PatternBytes(10, 3));
        EXPECT_EQ(hold.NameAgain(box / name), std::errc::file_exists);
        fs::remove_all(box / "trash");
    }
    EXPECT_TRUE(ReadFile(box / "old.txt") == PatternBytes(10, 3));
}

// Data stretches of a sparse file, as a pass walks them.
TEST(FileOpen, TheDataOfASparseFileIsFoundBetweenItsHoles) {
    Sandbox box;
    constexpr std::uint64_t kMiB = 1 << 20;
    const fs::path path = box / "sparse.bin";
    WriteFile(path, PatternBytes(kMiB));
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const Bytes tail = PatternBytes(kMiB, 2);
        ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), 8 * kMiB), static_cast<ssize_t>(kMiB));
        ASSERT_EQ(::ftruncate(fd, 16 * kMiB), 0);
        ::close(fd);
    }
    File file;
    z8x::platform::SourceStamp stamp;
    ASSERT_FALSE(z8x::platform::OpenSourceExclusive(path, file, &stamp));
    EXPECT_TRUE(stamp.mayHaveHoles);
    std::uint64_t start = 0, end = 0;
    ASSERT_FALSE(file.NextData(0, stamp.size, start, end));
    if (end == stamp.size) GTEST_SKIP() << "this file system shows no holes";
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, kMiB);
    ASSERT_FALSE(file.NextData(end, stamp.size, start, end));
    EXPECT_EQ(start, 8 * kMiB);
    EXPECT_EQ(end, 9 * kMiB);
    ASSERT_FALSE(file.NextData(end, stamp.size, start, end));
    EXPECT_EQ(start, stamp.size);
    EXPECT_EQ(end, stamp.size);

    File dense;
    WriteFile(box / "dense.bin", PatternBytes(kMiB));
    ASSERT_FALSE(z8x::platform::OpenSourceExclusive(box / "dense.bin", dense, &stamp));
    EXPECT_FALSE(stamp.mayHaveHoles);
}
#endif

}  // namespace
