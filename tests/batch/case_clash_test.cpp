// The window on a folder that ignores letter case (a FUSE file system of
// tools/case_folding_fs.py): a file and a twin in other capitals, queued
// together, are one name there; neither is written, both say why.

#include <gtest/gtest.h>

#include "../codec/passthrough_mount.h"
#include "batch/wait_reason.h"
#include "support/sandbox.h"
#include "worker_fixture.h"

namespace {

using namespace testing_support;
using namespace worker_testing;

TEST_F(Worker, OnAFolderThatIgnoresCaseAFileAndItsTwinInCapitalsClash) {
    if (const std::string why = WhyNoFuseMount(); !why.empty()) GTEST_SKIP() << why;
    const Bytes edited = PatternBytes(300, 8);
    const Bytes twin = PatternBytes(300, 9);
    fs::create_directories(box_ / "root");
    fs::create_directories(box_ / "mnt");
    WriteFile(box_ / "root" / "A.txt", edited);
    WriteFile(box_ / "root" / "a.txt.z8x", twin);
    PassthroughMount mount(Z8X_CASE_FOLDING_FS, box_ / "root", box_ / "mnt");
    ASSERT_TRUE(mount.mounted());
    Queue(box_ / "mnt" / "A.txt");
    Queue(box_ / "mnt" / "a.txt.z8x");
    StartWorker(g_listFiles.Queue(), kQuickRetry);
    ASSERT_TRUE(WaitUntil([] {
        const auto entries = g_listFiles.Queue().Entries();
        return entries.size() == 2 && entries[0].failures > 0 && entries[1].failures > 0;
    }));
    StopWorker();
    ASSERT_TRUE(JoinWorker(10s));
    for (const auto& entry : g_listFiles.Queue().Entries()) {
        SCOPED_TRACE(fs::path(entry.text).string());
        EXPECT_EQ(entry.reason, WaitReasonText(WaitReason::QueuedNameClash));
    }
    EXPECT_TRUE(ReadFile(box_ / "root" / "A.txt") == edited);
    EXPECT_TRUE(ReadFile(box_ / "root" / "a.txt.z8x") == twin);
}

}  // namespace
