// What a pass does to the file it writes besides its bytes: when it takes the
// destination's name, what becomes of a file already there, and the dates and
// owner the new file carries.

#include "codec/file_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

#include "batch/scramble_file.h"
#include "codec/names.h"
#include "platform/file.h"
#include "support/os_helpers.h"
#include "support/private_folders.h"
#include "support/sandbox.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#endif

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

class OnBytes final : public PassObserver {
public:
    explicit OnBytes(std::function<void()> action) : action_(std::move(action)) {}
    void BytesDone(std::uint64_t, std::uint64_t) override {
        if (action_) std::exchange(action_, nullptr)();
    }

private:
    std::function<void()> action_;
};

PassOptions SmallRequests() {
    PassOptions options;
    options.requestSize = 64 << 10;
    options.blockPause = std::chrono::milliseconds{0};
    return options;
}

Bytes Scrambled(Bytes bytes) {
    TransformAt(Direction::Scramble, 0, std::as_writable_bytes(std::span(bytes)));
    return bytes;
}

// The files in the trash, by content: the trash may rename them to keep names apart.
bool TrashHolds(const Bytes& content) {
    const fs::path folder = TrashedFilesFolder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && ReadFile(entry.path()) == content) return true;
    }
    return false;
}

// Makes every pending file of the scope a named one, as on a file system that
// has no unnamed files.
class NamedPendingFiles {
public:
    NamedPendingFiles() { z8x::platform::PendingFile::UseNamedFilesForTesting(true); }
    ~NamedPendingFiles() { z8x::platform::PendingFile::UseNamedFilesForTesting(false); }
    NamedPendingFiles(const NamedPendingFiles&) = delete;
    NamedPendingFiles& operator=(const NamedPendingFiles&) = delete;
};

TEST(Replace, AnExistingDestinationIsLeftAloneWhenTheCallerSaysSo) {
    Sandbox box;
    WriteFile(box / "a.txt", PatternBytes(300'000));
    WriteFile(box / "a.txt.z8x", PatternBytes(10, 2));
    PassOptions options = SmallRequests();
    options.replaceExisting = false;
    const PassResult result = RunFilePass(Direction::Scramble, box / "a.txt", box / "a.txt.z8x", options);
    EXPECT_EQ(result.error, PassError::DestinationExists);
    EXPECT_EQ(ReadFile(box / "a.txt.z8x"), PatternBytes(10, 2));
    EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"a.txt", "a.txt.z8x"}));
}

// A destination whose name the file system refuses is not "already there":
// the pass says what is wrong with it, as it does when it may replace.
TEST(Replace, ADestinationThatCannotBeLookedAtIsNamedWithItsReason) {
    Sandbox box;
    const fs::path source = box / std::string(253, 'a');
    WriteFile(source, PatternBytes(100));
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        PassOptions options = SmallRequests();
        options.replaceExisting = replace;
        const PassResult result = RunFilePass(Direction::Scramble, source, ScrambledName(source), options);
        // Linux refuses the name at the look; Windows (under Wine) at the rename.
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error, PassError::DestinationExists);
        EXPECT_TRUE(result.os);
    }
    EXPECT_EQ(ListFolder(box.root()).size(), 1u);
}

// Someone makes the destination while the pass writes its own: what they made
// is kept unless the caller asked to replace, and then it is set aside first.
TEST(Replace, ADestinationThatAppearsDuringThePassIsNeverLostWithoutAWord) {
    const struct {
        const char* what;
        bool replaceExisting;
        bool named;
    } cases[] = {
        {"kept", false, false},
        {"kept, named pending file", false, true},
        {"set aside", true, false},
        {"set aside, named pending file", true, true},
    };
    for (const auto& [what, replaceExisting, named] : cases) {
        SCOPED_TRACE(what);
        Sandbox box;
        const Bytes plain = PatternBytes(300'000);
        WriteFile(box / "a.txt", plain);
        std::optional<NamedPendingFiles> namedFiles;
        if (named) namedFiles.emplace();
        OnBytes someoneElse([&] { WriteFile(box / "a.txt.z8x", PatternBytes(10, 3)); });
        std::vector<fs::path> setAside;
        PassOptions options = SmallRequests();
        options.observer = &someoneElse;
        options.replaceExisting = replaceExisting;
        options.setAsideReplaced = [&](const fs::path& replaced) {
            setAside.push_back(replaced);
            fs::rename(replaced, box / "kept-aside");
            return std::error_code{};
        };
        const PassResult result = RunFilePass(Direction::Scramble, box / "a.txt", box / "a.txt.z8x", options);
        if (replaceExisting) {
            ASSERT_TRUE(result.ok()) << DescribePassError(result.error);
            EXPECT_EQ(setAside, std::vector<fs::path>{box / "a.txt.z8x"});
            EXPECT_EQ(ReadFile(box / "a.txt.z8x"), Scrambled(plain));
            EXPECT_EQ(ReadFile(box / "kept-aside"), PatternBytes(10, 3));
            EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"a.txt", "a.txt.z8x", "kept-aside"}));
        } else {
            EXPECT_EQ(result.error, PassError::DestinationExists);
            EXPECT_TRUE(setAside.empty());
            EXPECT_EQ(ReadFile(box / "a.txt.z8x"), PatternBytes(10, 3));
            EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"a.txt", "a.txt.z8x"}));
        }
    }
}

TEST(Replace, ASetAsideThatFailsLeavesTheOldFileWhereItWas) {
    Sandbox box;
    WriteFile(box / "a.txt", PatternBytes(1000));
    WriteFile(box / "a.txt.z8x", PatternBytes(10, 4));
    PassOptions options = SmallRequests();
    options.setAsideReplaced = [](const fs::path&) { return std::make_error_code(std::errc::io_error); };
    const PassResult result = RunFilePass(Direction::Scramble, box / "a.txt", box / "a.txt.z8x", options);
    EXPECT_EQ(result.error, PassError::SetAside);
    EXPECT_EQ(result.os, std::errc::io_error);
    EXPECT_EQ(ReadFile(box / "a.txt.z8x"), PatternBytes(10, 4));
    EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"a.txt", "a.txt.z8x"}));
}

// Where the file system has no unnamed files, a hidden named one stands in;
// it must still leave nothing behind, done or not.
TEST(Replace, TheNamedFallbackLeavesOnlyTheFinishedFile) {
    struct Case {
        const char* what;
        bool oldDestination;
        bool stop;
    };
    constexpr Case cases[] = {
        {"new destination", false, false},
        {"replaced destination", true, false},
        {"stopped, new destination", false, true},
        {"stopped, old destination", true, true},
    };
    const NamedPendingFiles named;
    for (const auto& [what, oldDestination, stop] : cases) {
        SCOPED_TRACE(what);
        Sandbox box;
        const Bytes plain = PatternBytes(300'000);
        WriteFile(box / "a.txt", plain);
        if (oldDestination) WriteFile(box / "a.txt.z8x", PatternBytes(10, 5));
        std::stop_source stopper;
        bool sawNamedPendingFile = false;
        OnBytes look([&] {
            sawNamedPendingFile = ListFolder(box.root()).size() == (oldDestination ? 3u : 2u);
            if (stop) stopper.request_stop();
        });
        PassOptions options = SmallRequests();
        options.observer = &look;
        options.stop = stopper.get_token();
        const PassResult result = RunFilePass(Direction::Scramble, box / "a.txt", box / "a.txt.z8x", options);
        EXPECT_TRUE(sawNamedPendingFile);
        if (stop) {
            EXPECT_EQ(result.error, PassError::Stopped);
            if (oldDestination) {
                EXPECT_EQ(ReadFile(box / "a.txt.z8x"), PatternBytes(10, 5));
            }
        } else {
            ASSERT_TRUE(result.ok()) << DescribePassError(result.error);
            EXPECT_EQ(ReadFile(box / "a.txt.z8x"), Scrambled(plain));
        }
        const std::vector<std::string> withTwin{"a.txt", "a.txt.z8x"};
        const std::vector<std::string> withoutTwin{"a.txt"};
        EXPECT_EQ(ListFolder(box.root()), oldDestination || !stop ? withTwin : withoutTwin);
    }
}

#ifndef _WIN32
TEST(Replace, TheNamedFallbackLeavesNothingWhenAWriteFails) {
    Sandbox box;
    WriteFile(box / "src.bin", PatternBytes(3 << 20));
    const int status = RunWithFileSizeLimit(1 << 20, [&] {
        const NamedPendingFiles named;
        const auto result = RunFilePass(Direction::Scramble, box / "src.bin", box / "src.bin.z8x", SmallRequests());
        return result.error == PassError::Write ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ListFolder(box.root()), std::vector<std::string>{"src.bin"});
}
#endif

// A pass killed outright can leave a named pending file behind: on Linux where
// the file system has no unnamed files, on Windows if it dies between creating
// the file and marking it delete-on-close. The next pass that needs a pending
// file in that folder removes what no process holds, and only that.
TEST(Replace, PendingFilesThatNoProcessHoldsAreRemovedByTheNextNamedPass) {
    Sandbox box;
    WriteFile(box / "a.txt", PatternBytes(1000));
    const Bytes mine = PatternBytes(7, 7);
    enum class Kind { Bytes, Empty, Held, Folder, Link };
    struct Planted {
        const char* name;
        Kind kind;
        bool stays;
    };
    constexpr Planted planted[] = {
        {".z8x-0123456789abcdef.part", Kind::Bytes, false},  // left by a killed pass
        {".z8x-1111111111111111.part", Kind::Held, true},    // a pass is writing it
        {".z8x-3333333333333333.part", Kind::Folder, true},
#ifndef _WIN32
        // Just made by a pass that has not locked it yet.
        {".z8x-2222222222222222.part", Kind::Empty, true},
        {".z8x-4444444444444444.part", Kind::Link, true},  // someone's link, to a.txt
#else
        // Made, never marked: a pass holds its file from the instant it makes it.
        {".z8x-2222222222222222.part", Kind::Empty, false},
#endif
        {".z8x-456789ABCDEF0123.part", Kind::Bytes, true},  // not a name of ours
        {".z8x-my-notes.part", Kind::Bytes, true},
    };
    std::vector<std::unique_ptr<PassHold>> held;
    for (const auto& p : planted) {
        if (p.kind == Kind::Folder) {
            fs::create_directory(box / p.name);
            continue;
        }
        if (p.kind == Kind::Link) {
            fs::create_symlink(box / "a.txt", box / p.name);
            continue;
        }
        WriteFile(box / p.name, p.kind == Kind::Empty ? Bytes{} : mine);
        if (p.kind != Kind::Held) continue;
        held.push_back(std::make_unique<PassHold>(box / p.name));
        ASSERT_TRUE(held.back()->held());
    }
    {
        const NamedPendingFiles named;
        ASSERT_TRUE(RunFilePass(Direction::Scramble, box / "a.txt", box / "a.txt.z8x", SmallRequests()).ok());
    }
    held.clear();
    for (const auto& p : planted) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(fs::exists(fs::symlink_status(box / p.name)), p.stays);
    }
    EXPECT_TRUE(fs::exists(box / "a.txt.z8x"));
}

// gzip and zstd keep the date: a round trip gives back the original's.
TEST(Dates, TheNewFileTakesTheSourcesDatesSoARoundTripKeepsThem) {
    Sandbox box;
    const fs::path source = box / u8"날짜.txt";
    WriteFile(source, PatternBytes(5000));
    // A date with a fraction every file system here keeps (100 ns steps).
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400) +
                         std::chrono::duration_cast<fs::file_time_type::duration>(
                             std::chrono::nanoseconds(123'456'700));
#ifndef _WIN32
    // An access time older than the change: reading may move it, the twin must not.
    const timespec times[2] = {{1'000'000'000, 987'654'300}, {UTIME_OMIT, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
#endif
    fs::last_write_time(source, written);
    const auto sourceDate = fs::last_write_time(source);

    ASSERT_EQ(ScrambleFile(source), 1);
    EXPECT_EQ(fs::last_write_time(ScrambledName(source)), sourceDate);
    fs::remove(source);
    ASSERT_EQ(RestoreFile(ScrambledName(source)), 1);
    EXPECT_EQ(fs::last_write_time(source), sourceDate);
#ifndef _WIN32
    struct stat st {};
    ASSERT_EQ(::stat(source.c_str(), &st), 0);
    EXPECT_EQ(st.st_atim.tv_sec, 1'000'000'000);
    EXPECT_EQ(st.st_atim.tv_nsec, 987'654'300);
#endif
}

#ifndef _WIN32
// Root scrambling a user's file must not leave a twin the user cannot touch.
TEST(Owner, TheNewFileTakesTheSourcesOwnerWhenRootWritesIt) {
    Sandbox box;
    const fs::path source = box / "theirs.txt";
    WriteFile(source, PatternBytes(100));
    ::chmod(source.c_str(), 0640);
    const bool root = RunningAsRoot();
    if (root) {
        ASSERT_EQ(::chown(source.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(ScrambleFile(source), 1);
    struct stat st {};
    ASSERT_EQ(::stat(ScrambledName(source).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, root ? 65534u : ::geteuid());
    EXPECT_EQ(st.st_gid, root ? 65534u : ::getegid());
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}
#endif

// The window never destroys a file it replaces: the newer original beside a
// twin being restored, or an old twin, goes to the trash with its bytes.
TEST(WindowReplace, AReplacedFileGoesToTheTrash) {
    // The tests' own trash: what earlier runs left there must not count.
    std::error_code ignored;
    fs::remove_all(TrashedFilesFolder(), ignored);
    Sandbox box;
    const Bytes original = PatternBytes(2000, 1);
    const Bytes edited = PatternBytes(2100, 2);
    const Bytes oldTwin = PatternBytes(70, 3);
    WriteFile(box / "a.bin.z8x", Scrambled(original));
    WriteFile(box / "a.bin", edited);
    WriteFile(box / "b.bin", original);
    WriteFile(box / "b.bin.z8x", oldTwin);

    ASSERT_EQ(RestoreFile(box / "a.bin.z8x"), 1);
    ASSERT_EQ(ScrambleFile(box / "b.bin"), 1);

    EXPECT_EQ(ReadFile(box / "a.bin"), original);
    EXPECT_EQ(ReadFile(box / "b.bin.z8x"), Scrambled(original));
    EXPECT_TRUE(TrashHolds(edited)) << TrashedFilesFolder().string();
    EXPECT_TRUE(TrashHolds(oldTwin));
    EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"a.bin", "a.bin.z8x", "b.bin", "b.bin.z8x"}));
}

#ifndef _WIN32
// A trash that cannot take the file: on tmpfs there is none, and one that
// cannot be written is no better. The old file stays; the user decides.
TEST(WindowReplace, WhereNoTrashCanTakeTheFileItStaysAndThePassFails) {
    const fs::path trash = TrashedFilesFolder().parent_path();
    std::error_code ignored;
    fs::create_directories(trash.parent_path(), ignored);
    const fs::path trashAside = trash.parent_path() / "Trash-moved-aside";
    struct Case {
        const char* what;
        bool tmpfs;
    };
    constexpr Case cases[] = {{"tmpfs", true}, {"trash is not a folder", false}};
    for (const auto& [what, tmpfs] : cases) {
        SCOPED_TRACE(what);
        if (tmpfs && !fs::is_directory("/dev/shm")) continue;
        std::optional<Sandbox> box;
        if (tmpfs) {
            box.emplace("/dev/shm");
        } else {
            box.emplace();
            fs::remove_all(trashAside, ignored);
            fs::rename(trash, trashAside, ignored);
            WriteFile(trash, PatternBytes(3));
        }
        WriteFile(*box / "b.bin", PatternBytes(100, 1));
        WriteFile(*box / "b.bin.z8x", PatternBytes(50, 2));
        PassResult why;
        EXPECT_EQ(ScrambleFile(*box / "b.bin", {}, &why), 0);
        EXPECT_EQ(why.error, PassError::SetAside);
        EXPECT_EQ(ReadFile(*box / "b.bin.z8x"), PatternBytes(50, 2));
        EXPECT_EQ(ListFolder(box->root()), (std::vector<std::string>{"b.bin", "b.bin.z8x"}));
        if (!tmpfs) {
            fs::remove(trash);
            fs::rename(trashAside, trash, ignored);
        }
    }
}
#endif

}  // namespace
