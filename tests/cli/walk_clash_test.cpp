// -r over a folder: files the file system takes for each other's twins
// (exact names, or names in another letter case on a folder that ignores
// case) are not written one over the other, and what the run did is not
// taken up again.

#include <gtest/gtest.h>

#include "../codec/passthrough_mount.h"
#include "cli_harness.h"
#include "support/sandbox.h"

#ifndef _WIN32
#include <cstdio>
#include <string>

#include "support/os_helpers.h"
#endif

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const Bytes kEdited = PatternBytes(300, 8);
const Bytes kOldTwin = PatternBytes(200, 9);

TEST(CliWalkClash, ForceOverAFileAndItsTwinWritesNeitherAndBothSayWhy) {
    Sandbox box;
    fs::create_directories(box / "d");
    WriteFile(box / "d" / "report.txt", kEdited);
    WriteFile(box / "d" / "report.txt.z8x", kOldTwin);
    const CliOutcome outcome = RunCliIn(box.root(), "-rf d");
    EXPECT_EQ(outcome.status, 1);
    const std::string why = ": another file found here is its twin on this file system; neither is written\n";
    EXPECT_EQ(outcome.err, "z8x33-cli: " + DisplayName(fs::path("d") / "report.txt") + why +
                               "z8x33-cli: " + DisplayName(fs::path("d") / "report.txt.z8x") + why);
    EXPECT_TRUE(ReadFile(box / "d" / "report.txt") == kEdited);
    EXPECT_TRUE(ReadFile(box / "d" / "report.txt.z8x") == kOldTwin);
}

TEST(CliWalkClash, AFolderGivenTwiceIsNotTakenUpAgain) {
    Sandbox box;
    fs::create_directories(box / "e");
    WriteFile(box / "e" / "a.txt", kEdited);
    const CliOutcome outcome = RunCliIn(box.root(), "-r e e");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(ReadFile(box / "e" / "a.txt") == kEdited);
    EXPECT_FALSE(fs::exists(box / "e" / "a.txt.z8x.z8x"));
    const CliOutcome forced = RunCliIn(box.root(), "-rf e e");
    EXPECT_EQ(forced.status, 1);  // now a.txt and its twin clash
    EXPECT_TRUE(ReadFile(box / "e" / "a.txt") == kEdited);
}

#ifndef _WIN32
// Past one batch: a process that may open few files holds small batches, so
// the first walk's twins are named before the second walk lists the folder.
TEST(CliWalkClash, AFolderGivenTwiceIsNotTakenUpAgainPastOneBatch) {
    Sandbox box;
    fs::create_directories(box / "e");
    for (int i = 0; i < 40; ++i) WriteFile(box / "e" / (std::to_string(i) + ".txt"), kEdited);
    // 96 open files make batches of 16.
    const int status = RunWithOpenFileLimit(96, [&] {
        const CliOutcome outcome = RunCliIn(box.root(), "-r e e");
        if (!outcome.err.empty()) std::fprintf(stderr, "%s", outcome.err.c_str());
        return outcome.status;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ListFolder(box / "e").size(), 80u) << "40 files and their 40 twins, no twin of a twin";
}

TEST(CliWalkClash, OnAFolderThatIgnoresCaseATwinInCapitalsIsTheTwin) {
    if (const std::string why = WhyNoFuseMount(); !why.empty()) GTEST_SKIP() << why;
    Sandbox box;
    fs::create_directories(box / "root" / "d");
    fs::create_directories(box / "mnt");
    WriteFile(box / "root" / "d" / "report.txt", kEdited);
    WriteFile(box / "root" / "d" / "report.txt.Z8X", kOldTwin);
    PassthroughMount mount(Z8X_CASE_FOLDING_FS, box / "root", box / "mnt");
    ASSERT_TRUE(mount.mounted());
    const CliOutcome outcome = RunCliIn(box / "mnt", "-rf d");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("report.txt: another file found here is its twin"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("report.txt.Z8X: another file found here is its twin"), std::string::npos)
        << outcome.err;
    EXPECT_TRUE(ReadFile(box / "root" / "d" / "report.txt") == kEdited);
    EXPECT_TRUE(ReadFile(box / "root" / "d" / "report.txt.Z8X") == kOldTwin);
}
#endif

}  // namespace
