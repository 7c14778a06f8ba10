// What a power cut leaves: the passes run on tools/power_cut_fs.py, a FUSE
// file system that records, at every sync, what a cut at that moment would
// leave (only synced bytes and synced folder entries). A file reported done
// (the command line's exit 0, the window's entry leaving its list) must be
// whole in every cut from then on, even once its source is deleted; before
// done, a cut may show no twin or a whole one, and always the whole source.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "batch/wait_reason.h"
#include "batch/worker.h"
#include "cli_process.h"
#include "codec/passthrough_mount.h"
#include "codec/scramble.h"
#include "controls/shared_controls.h"
#include "support/sandbox.h"
#include "support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::Bytes;
using testing_support::ListFolder;
using testing_support::PassthroughMount;
using testing_support::PatternBytes;
using testing_support::ReadFile;
using testing_support::Sandbox;
using testing_support::WhyNoFuseMount;
using testing_support::WriteFile;

Bytes Transformed(Direction direction, Bytes bytes) {
    TransformAt(direction, 0, std::as_writable_bytes(std::span(bytes)));
    return bytes;
}

std::vector<fs::path> Cuts(const fs::path& folder) {
    std::vector<fs::path> cuts;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".tmp") cuts.push_back(entry.path());
    }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

// A file a pass writes: where, and what it must hold once there.
struct Expected {
    fs::path source;  // relative to the mount
    Bytes sourceBytes;
    fs::path twin;
    Bytes twinBytes;
    // What a cut before done may show at the twin's name instead: the file it replaces.
    std::optional<Bytes> oldTwin = {};
};

// The mount and its cuts, the sources written before it is mounted (so they
// count as on disk).
class PowerCut : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = WhyNoFuseMount(); !why.empty()) GTEST_SKIP() << why;
        fs::create_directories(box_ / "root");
        fs::create_directories(box_ / "mnt");
        fs::create_directories(box_ / "cuts");
    }
    void Put(const fs::path& name, const Bytes& bytes) {
        fs::create_directories((box_ / "root" / name).parent_path());
        WriteFile(box_ / "root" / name, bytes);
    }
    void Mount(std::vector<std::string> more = {}) {
        std::vector<std::string> arguments{(box_ / "cuts").string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        mount_.emplace(Z8X_POWER_CUT_FS, box_ / "root", box_ / "mnt", arguments);
        ASSERT_TRUE(mount_->mounted());
    }
    fs::path At(const fs::path& name) const { return box_ / "mnt" / name; }

    // Every cut before done: the whole source, and no twin or a whole one.
    void ExpectSafeBeforeDone(const std::vector<fs::path>& cuts, const std::vector<Expected>& files) {
        for (const auto& cut : cuts) {
            SCOPED_TRACE("cut " + cut.filename().string());
            for (const auto& file : files) {
                SCOPED_TRACE(file.source.string());
                EXPECT_EQ(ReadFile(cut / file.source), file.sourceBytes);
                if (!fs::exists(cut / file.twin)) continue;
                const Bytes twin = ReadFile(cut / file.twin);
                if (file.oldTwin && twin == *file.oldTwin) continue;
                EXPECT_EQ(twin, file.twinBytes);
            }
        }
    }

    // Done: the last cut has every twin whole; the user then deletes the
    // sources, and a cut made after that deletion is on disk still has them.
    void ExpectDurableAfterDone(const std::vector<Expected>& files) {
        const auto done = Cuts(box_ / "cuts");
        ASSERT_FALSE(done.empty());
        for (const auto& file : files) {
            SCOPED_TRACE(file.source.string());
            EXPECT_EQ(ReadFile(done.back() / file.twin), file.twinBytes) << "a cut just after done";
        }
        ExpectSafeBeforeDone({done.begin(), done.end() - 1}, files);
        for (const auto& file : files) fs::remove(At(file.source));
        std::vector<fs::path> folders;
        for (const auto& file : files) folders.push_back(At(file.source).parent_path());
        std::sort(folders.begin(), folders.end());
        folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
        for (const auto& folder : folders) SyncFolder(folder);
        const auto after = Cuts(box_ / "cuts");
        ASSERT_GT(after.size(), done.size());
        for (const auto& file : files) {
            SCOPED_TRACE(file.source.string());
            EXPECT_FALSE(fs::exists(after.back() / file.source));
            EXPECT_EQ(ReadFile(after.back() / file.twin), file.twinBytes) << "a cut after the source was deleted";
        }
    }

    static void SyncFolder(const fs::path& folder) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::fsync(fd), 0);
        ::close(fd);
    }

    testing_support::CliProcessOutcome Cli(std::vector<std::string> args) {
        return testing_support::RunCliProcess(testing_support::Command(box_ / "mnt", std::move(args)));
    }

    Sandbox box_;
    std::optional<PassthroughMount> mount_;
};

Expected Scrambles(const fs::path& source, const Bytes& bytes) {
    return {source, bytes, fs::path(source) += ".z8x", Transformed(Direction::Scramble, bytes)};
}

TEST_F(PowerCut, CommandLineNewTwinsAndRestores) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Bytes text = PatternBytes(11, 3), bigger = PatternBytes(300'000, 4);
    Put("new.txt", text);
    Put("big.bin", bigger);
    // A twin to restore, its original gone.
    Put("old.doc.z8x", Transformed(Direction::Scramble, bigger));
    Mount();
    const auto result = Cli({"new.txt", "big.bin", "old.doc.z8x"});
    ASSERT_EQ(result.status, 0) << result.err;
    ExpectDurableAfterDone({Scrambles("new.txt", text),
                            Scrambles("big.bin", bigger),
                            {"old.doc.z8x", Transformed(Direction::Scramble, bigger), "old.doc", bigger}});
}

TEST_F(PowerCut, CommandLineReplacingWithForce) {
    const Bytes bytes = PatternBytes(70'000, 5);
    Put("f.txt", bytes);
    Put("f.txt.z8x", PatternBytes(10, 6));
    Mount();
    const auto result = Cli({"-f", "f.txt"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Before done: the old twin or the new one, never a third.
    Expected file = Scrambles("f.txt", bytes);
    file.oldTwin = PatternBytes(10, 6);
    ExpectDurableAfterDone({file});
}

TEST_F(PowerCut, CommandLineFolders) {
    std::vector<Expected> files;
    for (int i = 0; i < 24; ++i) {
        const fs::path name = fs::path(i % 3 == 0   ? "top"
                                       : i % 3 == 1 ? "top/a"
                                                    : "top/b") /
                              ("file" + std::to_string(i) + ".dat");
        const Bytes bytes = PatternBytes(static_cast<std::size_t>(i * 997 + 1), static_cast<std::uint32_t>(i));
        Put(name, bytes);
        files.push_back(Scrambles(name, bytes));
    }
    Mount();
    const auto result = Cli({"-r", "top"});
    ASSERT_EQ(result.status, 0) << result.err;
    ExpectDurableAfterDone(files);
}

// A sync the system refuses: the file is not done, has no name, and says why.
TEST_F(PowerCut, CommandLineFailsAFileThatCannotBeSynced) {
    Put("f.txt", PatternBytes(5000));
    Put("g.txt", PatternBytes(6000));
    Put("g.txt.z8x", PatternBytes(6000, 9));
    Mount({"--fail-file-syncs"});
    const auto result = Cli({"f.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("f.txt: could not write to disk"), std::string::npos) << result.err;
    EXPECT_EQ(ListFolder(box_ / "mnt"), (std::vector<std::string>{"f.txt", "g.txt", "g.txt.z8x"}));

    const auto replacing = Cli({"-f", "g.txt"});
    EXPECT_EQ(replacing.status, 1);
    EXPECT_NE(replacing.err.find("could not write to disk"), std::string::npos) << replacing.err;
    EXPECT_EQ(ReadFile(At("g.txt.z8x")), PatternBytes(6000, 9)) << "the old twin stays";
}

// -c into a file: the file is synced before exit status 0.
TEST_F(PowerCut, StandardOutputIntoAFileIsOnDiskAtExit) {
    const Bytes bytes = PatternBytes(90'000, 11);
    Put("in.txt", bytes);
    Put("out.z8x", {});
    Mount();
    testing_support::CliProcessSetup setup = testing_support::Command(At(""), {"-c", "in.txt"});
    setup.output = At("out.z8x");
    const auto result = testing_support::RunCliProcess(setup);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(Cuts(box_ / "cuts").back() / "out.z8x"), Transformed(Direction::Scramble, bytes));
}

// The window's worker: an entry leaves the list only once its twin is on disk.
class PowerCutWindow : public PowerCut {
protected:
    void SetUp() override {
        PowerCut::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(JoinWorker(std::chrono::seconds(10)));
        g_listFiles.ResetContent();
    }
    void TearDown() override {
        StopWorker();
        EXPECT_TRUE(JoinWorker(std::chrono::seconds(10)));
        g_listFiles.ResetContent();
    }
};

TEST_F(PowerCutWindow, AnEntryLeavesTheListOnlyWhenItsTwinIsOnDisk) {
    const Bytes a = PatternBytes(40'000, 7), b = PatternBytes(123, 8);
    Put("a.bin", a);
    Put("b.bin.z8x", Transformed(Direction::Scramble, b));
    Mount();
    g_listFiles.AddString(At("a.bin").native());
    g_listFiles.AddString(At("b.bin.z8x").native());
    StartWorker(g_listFiles.Queue(), WorkerSettings{std::chrono::milliseconds(20)});
    // At each entry's leaving, the cut made last already holds its twin whole.
    std::vector<std::string> checked;
    ASSERT_TRUE(testing_support::WaitUntil(
        [&] {
            const bool aLeft = g_listFiles.GetCount() < 2;
            if (aLeft && checked.empty()) {
                const auto cuts = Cuts(box_ / "cuts");
                EXPECT_EQ(ReadFile(cuts.back() / "a.bin.z8x"), Transformed(Direction::Scramble, a));
                checked.push_back("a");
            }
            return g_listFiles.GetCount() == 0;
        },
        30s));
    ASSERT_TRUE(JoinWorker(std::chrono::seconds(10)));
    ExpectDurableAfterDone({Scrambles("a.bin", a), {"b.bin.z8x", Transformed(Direction::Scramble, b), "b.bin", b}});
}

// A file the system cannot sync stays in the list, saying so, and gets no name.
TEST_F(PowerCutWindow, AFileThatCannotBeSyncedStaysWithItsReason) {
    Put("a.bin", PatternBytes(4000, 7));
    Mount({"--fail-file-syncs"});
    g_listFiles.AddString(At("a.bin").native());
    StartWorker(g_listFiles.Queue(), WorkerSettings{std::chrono::milliseconds(20)});
    ASSERT_TRUE(testing_support::WaitUntil(
        [] {
            const auto entries = g_listFiles.Queue().Entries();
            return entries.size() == 1 && entries.front().failures >= 2;
        },
        30s));
    EXPECT_EQ(g_listFiles.Queue().Entries().front().reason, WaitReasonText(WaitReason::NotOnDisk));
    StopWorker();
    ASSERT_TRUE(JoinWorker(std::chrono::seconds(10)));
    EXPECT_EQ(ListFolder(box_ / "mnt"), std::vector<std::string>{"a.bin"});
}

}  // namespace
