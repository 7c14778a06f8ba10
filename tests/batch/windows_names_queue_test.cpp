// The window's queue under Windows: files whose names Windows cannot keep
// wait with their own reasons, and nothing is written for them.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/long_paths.h"
#include "text/text.h"
#include "worker_fixture.h"

namespace {

using namespace testing_support;
using namespace worker_testing;

TEST_F(Worker, NamesWindowsCannotKeepWaitWithTheirOwnReasons) {
    struct Case {
        const char* name;
        const char* reason;
    };
    constexpr Case cases[] = {
        {"rep..z8x", "이름이 점이나 공백으로 끝납니다"},
        {"notes .z8x", "이름이 점이나 공백으로 끝납니다"},
        {"NUL.z8x", "Windows에서 쓸 수 없는 장치 이름입니다"},
        {"aux.txt.z8x", "Windows에서 쓸 수 없는 장치 이름입니다"},
        {"CON.txt", "Windows에서 쓸 수 없는 장치 이름입니다"},
    };
    // Files of the names Windows would write instead: never to be touched.
    WriteFile(box_ / "rep", PatternBytes(10, 1));
    WriteFile(box_ / "notes", PatternBytes(10, 2));
    for (const Case& c : cases) {
        WriteFile(Extended(box_ / c.name), PatternBytes(30, 3));
        Queue(box_ / c.name);
    }
    const std::vector<std::string> before = NamesIn(box_.root());

    StartWorker(g_listFiles.Queue(), kQuickRetry);
    const bool triedTwice = WaitUntil([] {
        const auto entries = g_listFiles.Queue().Entries();
        return std::all_of(entries.begin(), entries.end(), [](const auto& e) { return e.failures >= 2; });
    });
    StopWorker();
    ASSERT_TRUE(JoinWorker(std::chrono::seconds(10)));
    EXPECT_TRUE(triedTwice);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = EntryOf(box_ / c.name);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->reason, TextFromUtf8(c.reason));
    }
    EXPECT_EQ(NamesIn(box_.root()), before);
    EXPECT_EQ(ReadFile(box_ / "rep"), PatternBytes(10, 1));
    EXPECT_EQ(ReadFile(box_ / "notes"), PatternBytes(10, 2));
    // By their plain names the sandbox's clean-up would meet the devices.
    for (const Case& c : cases) fs::remove(Extended(box_ / c.name));
}

}  // namespace
