#include "codec/file_pass.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stop_token>
#include <thread>

#include "batch/scramble_file.h"
#include "codec/names.h"
#include "platform/file.h"
#include "support/os_helpers.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

constexpr std::size_t kBlock = SCRAMBLE_BLOCK_SIZE;

// Runs a callback after every request, to change things while a pass is under way.
class OnBytes final : public PassObserver {
public:
    explicit OnBytes(std::function<void(std::uint64_t)> action) : action_(std::move(action)) {}
    void BytesDone(std::uint64_t done, std::uint64_t) override { action_(done); }

private:
    std::function<void(std::uint64_t)> action_;
};

PassResult Pass(Direction direction, const fs::path& source, const fs::path& destination, std::size_t request,
                PassObserver* observer = nullptr, std::stop_token stop = {}) {
    PassOptions options;
    options.requestSize = request;
    options.blockPause = std::chrono::milliseconds{0};
    options.observer = observer;
    options.stop = std::move(stop);
    return RunFilePass(direction, source, destination, options);
}

TEST(FilePass, TwoFullBlocksAndAPartOfAThirdUseKeys0And128And0) {
    Sandbox box;
    const fs::path source = box / u8"큰 파일.bin";
    const Bytes plain = PatternBytes(2 * kBlock + 4321);
    WriteFile(source, plain);

    ProgressRecorder bar(g_progressFile);
    TextRecorder status(g_staticStatus);
    ASSERT_EQ(ScrambleFile(source), 1);

    const Bytes scrambled = ReadFile(ScrambledName(source));
    ASSERT_EQ(scrambled.size(), plain.size());
    // Every byte of a block takes that block's key; spot-check both ends of each.
    for (std::size_t at : {std::size_t{0}, kBlock - 1, kBlock, 2 * kBlock - 1, 2 * kBlock, plain.size() - 1}) {
        SCOPED_TRACE(at);
        const auto key = g_KeyTable[(at / kBlock) % 2 == 0 ? 0 : 128];
        EXPECT_EQ(scrambled[at], ScrambleByte(plain[at], key));
    }
    const std::vector<std::pair<int, int>> expectedBar = {{3, 0}, {3, 1}, {3, 2}, {3, 2}, {3, 0}};
    EXPECT_EQ(Bars(bar.States()), expectedBar);
    ASSERT_FALSE(status.States().empty());
    EXPECT_EQ(status.States().front(), StatusText(source));
    EXPECT_EQ(ReadFile(source), plain);

    // Small requests and no pause, as the command line uses: the same bytes.
    const fs::path viaSmallRequests = box / "small.z8x";
    ASSERT_TRUE(Pass(Direction::Scramble, source, viaSmallRequests, 1 << 20).ok());
    EXPECT_TRUE(ReadFile(viaSmallRequests) == scrambled);

    // And back, beside the untouched scrambled file and source.
    fs::remove(source);
    ASSERT_EQ(RestoreFile(ScrambledName(source)), 1);
    EXPECT_TRUE(ReadFile(source) == plain);
    EXPECT_TRUE(ReadFile(ScrambledName(source)) == scrambled);
}

TEST(FilePass, SmallAndBoundarySizesRoundTripWithTheirProgress) {
    struct Case {
        std::size_t size;
        std::vector<std::pair<int, int>> bar;
    };
    const Case cases[] = {
        {0, {{1, 0}, {1, 0}, {1, 0}}},
        {1, {{1, 0}, {1, 0}, {1, 0}}},
        {70000, {{1, 0}, {1, 0}, {1, 0}}},
        {kBlock, {{2, 0}, {2, 1}, {2, 1}, {2, 0}}},
    };
    for (const auto& [size, expectedBar] : cases) {
        SCOPED_TRACE(size);
        Sandbox box;
        const fs::path source = box / "a.txt";
        const Bytes plain = PatternBytes(size, static_cast<std::uint32_t>(size));
        WriteFile(source, plain);
        {
            ProgressRecorder bar(g_progressFile);
            ASSERT_EQ(ScrambleFile(source), 1);
            EXPECT_EQ(Bars(bar.States()), expectedBar);
        }
        const fs::path scrambled = box / "a.txt.z8x";
        EXPECT_EQ(fs::file_size(scrambled), size);
        fs::rename(source, box / "original.txt");
        ASSERT_EQ(RestoreFile(scrambled), 1);
        EXPECT_TRUE(ReadFile(source) == plain);
        EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"a.txt", "a.txt.z8x", "original.txt"}));
    }
}

TEST(FilePass, ReplacesALongerExistingDestinationWithExactlyTheNewBytes) {
    Sandbox box;
    const fs::path source = box / "short.txt";
    WriteFile(source, PatternBytes(100));
    WriteFile(box / "short.txt.z8x", PatternBytes(5000, 7));
    ASSERT_EQ(ScrambleFile(source), 1);
    EXPECT_EQ(fs::file_size(box / "short.txt.z8x"), 100u);
    ASSERT_EQ(RestoreFile(box / "short.txt.z8x"), 1);
    EXPECT_TRUE(ReadFile(source) == PatternBytes(100));
    EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"short.txt", "short.txt.z8x"}));
}

TEST(FilePass, FilesThatCannotBeDoneGiveZeroAndLeaveEverythingAsItWas) {
    struct Case {
        const char* what;
        std::function<void(const Sandbox&)> arrange;
    };
    const Bytes oldDestination = PatternBytes(64, 99);
    const Case cases[] = {
        {"missing source", [](const Sandbox& box) { fs::remove(box / "src.bin"); }},
        {"source is a folder",
         [](const Sandbox& box) {
             fs::remove(box / "src.bin");
             fs::create_directory(box / "src.bin");
         }},
        {"destination is a folder", [](const Sandbox& box) { fs::create_directory(box / "src.bin.z8x"); }},
    };
    for (const auto& [what, arrange] : cases) {
        SCOPED_TRACE(what);
        Sandbox box;
        WriteFile(box / "src.bin", PatternBytes(1000));
        arrange(box);
        const auto before = ListFolder(box.root());
        TextRecorder status(g_staticStatus);
        PassResult why;
        EXPECT_EQ(ScrambleFile(box / "src.bin", {}, &why), 0);
        EXPECT_FALSE(why.ok());
        EXPECT_EQ(ListFolder(box.root()), before);
        // The path is shown before anything is opened.
        ASSERT_FALSE(status.States().empty());
        EXPECT_EQ(status.States().front(), StatusText(box / "src.bin"));
    }
}

TEST(FilePass, FilesHeldExclusivelyByAnotherOpenerGiveZero) {
    Sandbox box;
    const fs::path source = box / u8"잠긴 파일.txt";
    const fs::path destination = ScrambledName(source);
    WriteFile(source, PatternBytes(1000));
    {
        z8x::platform::File held;
        ASSERT_FALSE(z8x::platform::OpenSourceExclusive(source, held));
        EXPECT_EQ(ScrambleFile(source), 0);
        EXPECT_FALSE(fs::exists(destination));
    }
    WriteFile(destination, PatternBytes(10, 3));
    {
        z8x::platform::File held;
        bool existed = false;
        ASSERT_FALSE(z8x::platform::OpenExistingForWriteExclusive(destination, held, existed));
        ASSERT_TRUE(existed);
        PassResult why;
        EXPECT_EQ(ScrambleFile(source, {}, &why), 0);
        EXPECT_EQ(why.error, PassError::DestinationOpen);
    }
    EXPECT_TRUE(ReadFile(destination) == PatternBytes(10, 3));
    EXPECT_EQ(ListFolder(box.root()).size(), 2u);
    // Once released, the same file goes through.
    EXPECT_EQ(ScrambleFile(source), 1);
}

TEST(FilePass, AStopLeavesNoPartialFileAndTheOldDestinationIntact) {
    Sandbox box;
    const fs::path source = box / "big.bin";
    WriteFile(source, PatternBytes(4 << 20));
    WriteFile(box / "big.bin.z8x", PatternBytes(10, 5));
    std::stop_source stopper;
    OnBytes stopAfterFirst([&](std::uint64_t) { stopper.request_stop(); });
    const auto result = Pass(Direction::Scramble, source, box / "big.bin.z8x", 1 << 20, &stopAfterFirst,
                             stopper.get_token());
    EXPECT_EQ(result.error, PassError::Stopped);
    EXPECT_TRUE(ReadFile(box / "big.bin.z8x") == PatternBytes(10, 5));
    EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"big.bin", "big.bin.z8x"}));
}

#ifndef _WIN32
// On Windows the source is opened without sharing, so nobody can change it under us.
TEST(FilePass, ASourceThatGrowsOrShrinksDuringThePassGivesZero) {
    struct Case {
        const char* what;
        void (*change)(const fs::path&);
    };
    const Case cases[] = {
        {"grows", [](const fs::path& p) { std::ofstream(p, std::ios::app | std::ios::binary) << "more"; }},
        {"shrinks", [](const fs::path& p) { fs::resize_file(p, 1000); }},
        // An editor's in-place save, or a program writing into its own file.
        {"rewritten in place, same length",
         [](const fs::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(10);
             f << "edited";
         }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        Sandbox box;
        const fs::path source = box / "moving.bin";
        WriteFile(source, PatternBytes(3 << 20));
        // File times tick coarsely (a few ms): the change must fall in a later tick than the writing.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        bool changed = false;
        OnBytes changeOnce([&](std::uint64_t) {
            if (!std::exchange(changed, true)) change(source);
        });
        const auto result = Pass(Direction::Scramble, source, box / "out.z8x", 1 << 20, &changeOnce);
        EXPECT_EQ(result.error, PassError::SourceChanged);
        EXPECT_EQ(ListFolder(box.root()), std::vector<std::string>{"moving.bin"});
    }
}

TEST(FilePass, PipesAreRefusedWithoutBlocking) {
    Sandbox box;
    ASSERT_TRUE(MakeFifo(box / "pipe"));
    EXPECT_EQ(ScrambleFile(box / "pipe"), 0);
    WriteFile(box / "data", PatternBytes(10));
    ASSERT_TRUE(MakeFifo(box / "data.z8x"));
    EXPECT_EQ(ScrambleFile(box / "data"), 0);
    EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"data", "data.z8x", "pipe"}));
}

TEST(FilePass, AWriteThatFailsPartWayLeavesNoTraceAndTheOldDestination) {
    Sandbox box;
    const fs::path source = box / "src.bin";
    WriteFile(source, PatternBytes(3 << 20));
    WriteFile(box / "src.bin.z8x", PatternBytes(10, 8));
    const int status = RunWithFileSizeLimit(1 << 20, [&] {
        const auto result = Pass(Direction::Scramble, source, box / "src.bin.z8x", 256 << 10);
        return result.error == PassError::Write ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ReadFile(box / "src.bin.z8x") == PatternBytes(10, 8));
    EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"src.bin", "src.bin.z8x"}));
}

TEST(FilePass, TheTwinKeepsThePermissionBitsOfItsSource) {
    Sandbox box;
    for (const auto bits :
         {fs::perms::owner_read | fs::perms::owner_write,
          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read}) {
        const fs::path source = box / "private.txt";
        WriteFile(source, PatternBytes(10));
        fs::permissions(source, bits);
        ASSERT_EQ(ScrambleFile(source), 1);
        EXPECT_EQ(PermissionBits(box / "private.txt.z8x"), static_cast<std::uint32_t>(bits));
        fs::remove(source);
    }
}

TEST(FilePass, PathsLongerThan260CharactersWork) {
    Sandbox box;
    fs::path folder = box.root();
    for (int i = 0; i < 4; ++i) folder /= std::string(80, static_cast<char>('a' + i));
    fs::create_directories(folder);
    const fs::path source = folder / "file.txt";
    ASSERT_GT(source.native().size(), 330u);
    WriteFile(source, PatternBytes(1000));
    ASSERT_EQ(ScrambleFile(source), 1);
    fs::remove(source);
    ASSERT_EQ(RestoreFile(ScrambledName(source)), 1);
    EXPECT_TRUE(ReadFile(source) == PatternBytes(1000));
}

TEST(FilePassUnprivileged, ReadOnlyDestinationsAndFoldersGiveZeroAndStayUnchanged) {
    if (RunningAsRoot()) {
        ASSERT_EQ(RerunCurrentTestUnprivileged(), 0);
        return;
    }
    Sandbox box;
    WriteFile(box / "a.txt", PatternBytes(100));
    WriteFile(box / "a.txt.z8x", PatternBytes(10, 4));
    fs::permissions(box / "a.txt.z8x", fs::perms::owner_read);
    EXPECT_EQ(ScrambleFile(box / "a.txt"), 0);
    EXPECT_TRUE(ReadFile(box / "a.txt.z8x") == PatternBytes(10, 4));

    fs::create_directory(box / "locked");
    WriteFile(box / "locked" / "b.txt", PatternBytes(100));
    fs::permissions(box / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ScrambleFile(box / "locked" / "b.txt"), 0);
    EXPECT_EQ(ListFolder(box / "locked"), std::vector<std::string>{"b.txt"});

    WriteFile(box / "secret.txt", PatternBytes(100));
    fs::permissions(box / "secret.txt", fs::perms::none);
    EXPECT_EQ(ScrambleFile(box / "secret.txt"), 0);
    EXPECT_FALSE(fs::exists(box / "secret.txt.z8x"));
}
#else
TEST(FilePass, AReadOnlyDestinationGivesZeroAndStaysUnchanged) {
    Sandbox box;
    WriteFile(box / u8"문서.txt", PatternBytes(100));
    WriteFile(box / u8"문서.txt.z8x", PatternBytes(10, 4));
    fs::permissions(box / u8"문서.txt.z8x", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(ScrambleFile(box / u8"문서.txt"), 0);
    EXPECT_TRUE(ReadFile(box / u8"문서.txt.z8x") == PatternBytes(10, 4));
}
#endif

}  // namespace
