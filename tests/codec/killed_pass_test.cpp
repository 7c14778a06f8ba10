// A pass killed outright, with no chance to clean up (SIGKILL, TerminateProcess,
// a power cut's process end), leaves the folder exactly as it was.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "codec/file_pass.h"
#include "codec/scramble.h"
#include "platform/file.h"
#include "support/child_process.h"
#include "support/sandbox.h"
#include "support/wait_until.h"

#ifndef _WIN32
#include <cstdlib>
#include <string>

#include "passthrough_mount.h"
#include "support/os_helpers.h"
#endif

namespace {

using namespace testing_support;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Two hundred blocks, sparse but for a patterned start and a few bytes in
// each block: costs little disk, and the window's pass keeps the holes but
// pauses after each block, two seconds in all.
constexpr std::uint64_t kBigFile = 200 * SCRAMBLE_BLOCK_SIZE;
const Bytes kHead = PatternBytes(1 << 20, 9);

fs::path MakeBigFile(const fs::path& folder) {
    const fs::path source = folder / u8"큰 파일.bin";
    WriteStampedSparseFile(source, kBigFile, SCRAMBLE_BLOCK_SIZE, kHead);
    return source;
}

void ExpectUntouched(const fs::path& source) {
    EXPECT_EQ(fs::file_size(source), kBigFile);
    std::ifstream in(source, std::ios::binary);
    Bytes head(kHead.size());
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    EXPECT_TRUE(head == kHead);
}

#ifndef _WIN32
// True once `pid` holds a file that lives in `folder` without a name there:
// the pass has begun writing its output.
bool HoldsUnnamedFileIn(int pid, const fs::path& folder) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string target = fs::read_symlink(fd.path(), ec).string();
        if (target.rfind(folder.string() + "/", 0) == 0 && target.ends_with(" (deleted)")) return true;
    }
    return false;
}

// On the tests' own file system and on tmpfs: both have unnamed files.
TEST(KilledPass, LeavesTheFolderAsItWasOnEveryFileSystem) {
    std::vector<fs::path> bases{fs::temp_directory_path()};
    if (fs::is_directory("/dev/shm")) bases.emplace_back("/dev/shm");
    for (const auto& base : bases) {
        SCOPED_TRACE(base.string());
        Sandbox box(base);
        const fs::path source = MakeBigFile(box.root());
        ChildProcess pass(TestToolPath("pass_tool"), {"scramble", source});
        ASSERT_TRUE(pass.Started());
        ASSERT_TRUE(WaitUntil([&] { return HoldsUnnamedFileIn(pass.Pid(), box.root()) || !pass.Running(); }));
        ASSERT_TRUE(pass.Running()) << "the pass ended before it could be killed";
        // Mid-pass, and no name shows for what it writes.
        EXPECT_EQ(ListFolder(box.root()), std::vector<std::string>{"큰 파일.bin"});
        pass.Kill();
        EXPECT_EQ(ListFolder(box.root()), std::vector<std::string>{"큰 파일.bin"});
        ExpectUntouched(source);
    }
}

std::vector<std::string> PendingFilesIn(const fs::path& folder) {
    std::vector<std::string> pending;
    for (const auto& name : ListFolder(folder)) {
        if (name.starts_with(".z8x-")) pending.push_back(name);
    }
    return pending;
}

// Where the file system has no unnamed files (FUSE here; vfat, exFAT and NFS
// alike), a pass killed outright leaves its named pending file; the next pass
// in that folder removes it, since no process holds it any more.
TEST(KilledPass, OnAFileSystemWithoutUnnamedFilesTheNextPassRemovesWhatItLeft) {
    if (const std::string why = WhyNoFuseMount(); !why.empty()) GTEST_SKIP() << why;
    Sandbox box;
    fs::create_directories(box / "root");
    fs::create_directories(box / "mnt");
    PassthroughMount mount(Z8X_PASSTHROUGH_FS, box / "root", box / "mnt");
    ASSERT_TRUE(mount.mounted());
    const fs::path source = MakeBigFile(box / "mnt");
    WriteFile(box / "mnt" / "small.txt", PatternBytes(1000));
    {
        ChildProcess pass(TestToolPath("pass_tool"), {"scramble", source});
        ASSERT_TRUE(pass.Started());
        ASSERT_TRUE(WaitUntil(
            [&] {
                const auto pending = PendingFilesIn(box / "root");
                std::error_code ec;
                return (!pending.empty() && fs::file_size(box / "root" / pending.front(), ec) > 0) || !pass.Running();
            },
            30s));
        ASSERT_TRUE(pass.Running()) << "the pass ended before it could be killed";
        pass.Kill();
    }
    ASSERT_EQ(PendingFilesIn(box / "mnt").size(), 1u) << "a killed pass leaves its named file here";

    ChildProcess next(TestToolPath("pass_tool"), {"scramble", box / "mnt" / "small.txt"});
    ASSERT_TRUE(next.Started());
    EXPECT_EQ(next.Wait(), 0);
    EXPECT_EQ(ListFolder(box / "mnt"), (std::vector<std::string>{"small.txt", "small.txt.z8x", "큰 파일.bin"}));
    ExpectUntouched(source);
}

// A kill just as a replacement is renamed into place leaves a full-size named
// pending file even where unnamed files exist (ext4, tmpfs): the next pass in
// that folder removes it, and leaves one a live pass holds.
TEST(KilledPass, WhereUnnamedFilesExistTheNextPassStillRemovesWhatItLeft) {
    Sandbox box;
    const fs::path stale = box / ".z8x-0123456789abcdef.part";
    const fs::path held = box / ".z8x-fedcba9876543210.part";
    WriteFile(stale, PatternBytes(4096, 2));
    WriteFile(held, PatternBytes(4096, 3));
    z8x::platform::File live;
    ASSERT_FALSE(z8x::platform::OpenSourceExclusive(held, live));
    WriteFile(box / "f.txt", PatternBytes(100));
    ASSERT_TRUE(RunFilePass(Direction::Scramble, box / "f.txt", box / "f.txt.z8x", {}).ok());
    EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{".z8x-fedcba9876543210.part", "f.txt", "f.txt.z8x"}));
}
#else
bool HasPendingFile(const fs::path& folder, bool withBytes = false) {
    for (const auto& name : ListFolder(folder)) {
        std::error_code ec;
        if (name.starts_with(".z8x-") && (!withBytes || fs::file_size(folder / name, ec) > 0)) return true;
    }
    return false;
}

// The pending file is marked delete-on-close right after its creation: the
// system removes it however the process ends. Killed at once or while it
// writes: a kill that falls between creating and marking leaves the file, and
// the next pass in the folder removes it.
TEST(KilledPass, LeavesTheFolderAsItWas) {
    for (const bool withBytes : {false, true}) {
        SCOPED_TRACE(withBytes ? "killed while it writes" : "killed as the pending file appears");
        Sandbox box;
        const fs::path source = MakeBigFile(box.root());
        ChildProcess pass(TestToolPath("pass_tool"), {L"scramble", source});
        ASSERT_TRUE(pass.Started());
        ASSERT_TRUE(WaitUntil([&] { return HasPendingFile(box.root(), withBytes) || !pass.Running(); }));
        ASSERT_TRUE(pass.Running()) << "the pass ended before it could be killed";
        pass.Kill();
        // Bytes come after the mark, so the system removes that file itself
        // (its handles may close a little after the process has gone).
        const bool removedBySystem = WaitUntil([&] { return !HasPendingFile(box.root()); }, withBytes ? 10s : 2s);
        if (withBytes) {
            EXPECT_TRUE(removedBySystem);
        }

        WriteFile(box / "small.txt", PatternBytes(1000));
        ChildProcess next(TestToolPath("pass_tool"), {L"scramble", box / "small.txt"});
        ASSERT_TRUE(next.Started());
        EXPECT_EQ(next.Wait(), 0);
        EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"small.txt", "small.txt.z8x", "큰 파일.bin"}));
        ExpectUntouched(source);
    }
}
#endif

}  // namespace
