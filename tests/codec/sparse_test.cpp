// Holes stay holes: a zero byte scrambles and restores to zero under every
// key, so a pass writes only the data of a sparse file, and the key of every
// byte still follows its offset in the file.

#include "codec/file_pass.h"

#include <gtest/gtest.h>

#include <chrono>

#include "batch/scramble_file.h"
#include "support/os_helpers.h"
#include "support/sandbox.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

TEST(Holes, ZeroStaysZeroUnderTheKeysOfBothBlocks) {
    for (const std::size_t entry : {std::size_t{0}, std::size_t{128}}) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(ScrambleByte(0, g_KeyTable[entry]), 0);
        EXPECT_EQ(RestoreByte(0, g_KeyTable[entry]), 0);
    }
}

#ifndef _WIN32
constexpr std::uint64_t kMiB = 1 << 20;

struct Stretch {
    std::uint64_t at;
    std::uint64_t size;
};

// A file of `size` bytes holding data only in `stretches`.
void MakeSparseFile(const fs::path& path, std::uint64_t size, std::initializer_list<Stretch> stretches) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    std::uint32_t seed = 1;
    for (const auto& [at, length] : stretches) {
        const Bytes data = PatternBytes(length, seed++);
        ASSERT_EQ(::pwrite(fd, data.data(), data.size(), static_cast<off_t>(at)), static_cast<ssize_t>(length));
    }
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
}

// The whole file, read in slices, transformed as one stream from offset 0.
bool HoldsTransformOf(const fs::path& out, const fs::path& in, Direction direction) {
    const Bytes source = ReadFile(in);
    Bytes expected = source;
    TransformAt(direction, 0, std::as_writable_bytes(std::span(expected)));
    return ReadFile(out) == expected;
}

// Data in the first block, data across the block boundary (keys 0 and 128),
// and a hole at the end: the twin takes about what the source takes, and both
// directions give the bytes a whole pass would.
TEST(Holes, ASparseFileKeepsItsHolesAndRoundTripsByteForByte) {
    struct Case {
        const char* what;
        std::size_t request;
    };
    constexpr Case cases[] = {{"window's requests", SCRAMBLE_BLOCK_SIZE}, {"small requests", 256 << 10}};
    for (const auto& [what, request] : cases) {
        SCOPED_TRACE(what);
        Sandbox box;
        const fs::path source = box / "disk.img";
        const std::uint64_t size = 2 * SCRAMBLE_BLOCK_SIZE + 7 * kMiB + 3;
        MakeSparseFile(source, size,
                       {{0, 4096}, {SCRAMBLE_BLOCK_SIZE - kMiB / 2, kMiB}, {2 * SCRAMBLE_BLOCK_SIZE + 100, 5000}});
        const std::uint64_t allocated = AllocatedBytes(source);
        if (allocated >= size / 2) GTEST_SKIP() << "this file system keeps no holes";

        PassOptions options;
        options.requestSize = request;
        options.blockPause = std::chrono::milliseconds{0};
        ASSERT_TRUE(RunFilePass(Direction::Scramble, source, box / "disk.img.z8x", options).ok());
        EXPECT_EQ(fs::file_size(box / "disk.img.z8x"), size);
        EXPECT_LE(AllocatedBytes(box / "disk.img.z8x"), allocated + 64 * 1024);
        EXPECT_TRUE(HoldsTransformOf(box / "disk.img.z8x", source, Direction::Scramble));

        ASSERT_TRUE(RunFilePass(Direction::Restore, box / "disk.img.z8x", box / "again.img", options).ok());
        EXPECT_LE(AllocatedBytes(box / "again.img"), allocated + 64 * 1024);
        EXPECT_TRUE(ReadFile(box / "again.img") == ReadFile(source));
    }
}

// The window's pass over holes still moves the bar block by block.
TEST(Holes, TheWindowsBarStillCountsEveryBlockOfAHole) {
    Sandbox box;
    const fs::path source = box / "hole.bin";
    MakeSparseFile(source, 3 * SCRAMBLE_BLOCK_SIZE + 10, {{3 * SCRAMBLE_BLOCK_SIZE, 10}});
    class Blocks final : public PassObserver {
    public:
        void BlocksDone(std::uint64_t blocks) override { seen.push_back(blocks); }
        std::vector<std::uint64_t> seen;
    } blocks;
    PassOptions options;
    options.blockPause = std::chrono::milliseconds{0};
    options.observer = &blocks;
    ASSERT_TRUE(RunFilePass(Direction::Scramble, source, box / "hole.bin.z8x", options).ok());
    EXPECT_EQ(blocks.seen, (std::vector<std::uint64_t>{1, 2, 3, 3, 0}));
    EXPECT_TRUE(HoldsTransformOf(box / "hole.bin.z8x", source, Direction::Scramble));
}
// The pause after a block makes room after a large write; a block that is
// all hole wrote nothing, so it is not paused for (5 GiB holding 39 MB of data
// paused 1.6 s for its holes alone).
TEST(Holes, OnlyBlocksThatHoldDataArePausedFor) {
    constexpr std::uint64_t B = SCRAMBLE_BLOCK_SIZE;
    // File systems keep data in whole pages: stretches start and end on 64 KiB.
    constexpr std::uint64_t kPage = 64 << 10;
    constexpr auto down = [](std::uint64_t at) { return at / kPage * kPage; };
    constexpr auto up = [](std::uint64_t at) { return (at + kPage - 1) / kPage * kPage; };
    constexpr std::uint64_t kTail = up(3 * B);  // in the last, partial block
    struct Case {
        const char* what;
        Stretch data;
        std::uint64_t paused;  // of the three whole blocks
    };
    constexpr Case cases[] = {
        {"data at the end only", {kTail, 10}, 0},
        {"data at the start of the first block", {0, kPage}, 1},
        {"data at the end of the first block", {down(B) - kPage, kPage}, 1},
        {"data across the first boundary", {B - kMiB / 2, kMiB}, 2},
        {"data in the middle of the second block", {down(B + B / 2), kPage}, 1},
        {"data at the start of the third block", {up(2 * B), kPage}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox box;
        const fs::path source = box / "disk.img";
        MakeSparseFile(source, kTail + 10, {c.data, {kTail, 10}});
        if (AllocatedBytes(source) >= B) GTEST_SKIP() << "this file system keeps no holes";
        class Pauses final : public PassObserver {
        public:
            void Pausing(std::chrono::milliseconds) override { ++count; }
            std::uint64_t count = 0;
        } pauses;
        PassOptions options;
        options.blockPause = std::chrono::milliseconds{1};
        options.observer = &pauses;
        ASSERT_TRUE(RunFilePass(Direction::Scramble, source, box / "disk.img.z8x", options).ok());
        EXPECT_EQ(pauses.count, c.paused);
        EXPECT_TRUE(HoldsTransformOf(box / "disk.img.z8x", source, Direction::Scramble));
    }
}
#endif

// A file with no holes is paused for after every whole block.
TEST(Holes, AFileWithoutHolesIsPausedForAfterEveryWholeBlock) {
    Sandbox box;
    const fs::path source = box / "full.bin";
    WriteFile(source, PatternBytes(2 * SCRAMBLE_BLOCK_SIZE + 5));
    class Pauses final : public PassObserver {
    public:
        void Pausing(std::chrono::milliseconds pause) override { seen.push_back(pause); }
        std::vector<std::chrono::milliseconds> seen;
    } pauses;
    PassOptions options;
    options.blockPause = std::chrono::milliseconds{1};
    options.observer = &pauses;
    ASSERT_TRUE(RunFilePass(Direction::Scramble, source, box / "full.bin.z8x", options).ok());
    EXPECT_EQ(pauses.seen, (std::vector<std::chrono::milliseconds>(2, std::chrono::milliseconds{1})));
}

}  // namespace
