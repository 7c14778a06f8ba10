#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "controls/list_box.h"
#include "controls/progress_ctrl.h"
#include "support/recorders.h"
#include "text/text.h"

namespace {

using namespace testing_support;

Text T(const char8_t* utf8) { return std::filesystem::path(utf8).native(); }

TEST(Text, KoreanLiteralsBecomeTheNativeForm) {
    EXPECT_EQ(TextFromUtf8("진행시간 : 3초"), T(u8"진행시간 : 3초"));
    EXPECT_EQ(TextFromUtf8("a😀b"), T(u8"a😀b"));
}

TEST(ListBox, KeepsEntriesSortedWhateverTheDropOrder) {
    CListBox list;
    for (const auto* path : {u8"/d/b.txt", u8"/d/C.txt", u8"/d/a.txt", u8"/d/가.txt", u8"/d/B.txt"}) {
        list.AddString(T(path));
    }
    std::vector<Text> expected = {T(u8"/d/a.txt"), T(u8"/d/B.txt"), T(u8"/d/b.txt"), T(u8"/d/C.txt"), T(u8"/d/가.txt")};
    EXPECT_EQ(list.Snapshot(), expected);
    EXPECT_EQ(list.GetCount(), 5);
    Text text;
    ASSERT_TRUE(list.GetText(4, text));
    EXPECT_EQ(text, T(u8"/d/가.txt"));
    EXPECT_FALSE(list.GetText(5, text));
    EXPECT_FALSE(list.GetText(-1, text));
    EXPECT_EQ(list.DeleteString(0), 4);
    EXPECT_EQ(list.DeleteString(4), -1);
    ASSERT_TRUE(list.GetText(0, text));
    EXPECT_EQ(text, T(u8"/d/B.txt"));
}

TEST(ListBox, DeletesByIdentityAfterEntriesWereInsertedAbove) {
    CListBox list;
    list.AddString(T(u8"/m.txt"));
    list.AddString(T(u8"/m.txt"));
    const auto inHand = list.GetEntry(0);
    ASSERT_TRUE(inHand);
    list.AddString(T(u8"/a.txt"));  // now above the entry in hand
    ASSERT_TRUE(list.DeleteEntry(inHand->id));
    EXPECT_FALSE(list.DeleteEntry(inHand->id));
    EXPECT_EQ(list.Snapshot(), (std::vector<Text>{T(u8"/a.txt"), T(u8"/m.txt")}));
}

TEST(ProgressCtrl, KeepsThePositionInsideTheRange) {
    CProgressCtrl bar;
    bar.SetRange(0, 3);
    EXPECT_EQ(bar.SetPos(5), 0);
    EXPECT_EQ(bar.GetState().pos, 3);
    bar.SetRange(0, 65535);
    bar.SetPos(65535);
    EXPECT_EQ(bar.GetState().pos, 65535);
}

TEST(SharedControl, AViewSeesEveryChangeAndNoneAfterUnbinding) {
    CProgressCtrl bar;
    int calls = 0;
    bar.Bind([&] { ++calls; });
    bar.SetRange(0, 2);
    bar.SetPos(1);
    bar.Unbind();
    bar.SetPos(2);
    EXPECT_EQ(calls, 2);
}

TEST(SharedControlThreads, AddsFromTwoThreadsAllLandSortedAndEveryChangeIsSeen) {
    CListBox list;
    std::atomic<int> notified{0};
    list.Journal().Bind([&] { notified.fetch_add(1); });
    auto drop = [&list](char first) {
        for (int i = 0; i < 500; ++i) {
            Text entry(1, static_cast<Text::value_type>(first));
            entry += TextFromUtf8(std::to_string(1000 + i));
            list.AddString(entry);
        }
    };
    std::thread a(drop, 'a');
    std::thread b(drop, 'b');
    a.join();
    b.join();
    list.Journal().Unbind();
    const auto entries = list.Snapshot();
    EXPECT_EQ(entries.size(), 1000u);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), ListOrderLess));
    EXPECT_EQ(notified.load(), 1000);
}

TEST(SharedControlThreads, UnbindWaitsForACallbackInFlight) {
    CStatic label;
    std::atomic<bool> inCallback{false};
    std::atomic<bool> callbackDone{false};
    label.Bind([&] {
        inCallback = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        callbackDone = true;
    });
    std::thread writer([&] { label.SetWindowText(TextFromUtf8("x")); });
    while (!inCallback) std::this_thread::yield();
    label.Unbind();
    // The view may now go away: the callback has finished.
    EXPECT_TRUE(callbackDone.load());
    writer.join();
}

}  // namespace
