// What a queue entry remembers besides its path (why its file waits), the
// queue's hold on the worker's file in hand, and the shortening of long paths for drawing.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/file_queue.h"
#include "controls/run_progress.h"
#include "controls/shorten.h"
#include "text/text.h"

namespace {

Text T(const char8_t* utf8) { return std::filesystem::path(utf8).native(); }
std::string Utf8(const Text& text) {
    const auto s = std::filesystem::path(text).u8string();
    return std::string(s.begin(), s.end());
}

TEST(FileQueue, RemembersTheLastReasonAndCountsEveryFailedAttempt) {
    FileQueue list;
    list.Add(T(u8"/d/b.txt"));
    list.Add(T(u8"/d/a.txt"));
    const auto b = list.At(1);
    ASSERT_TRUE(b);
    EXPECT_EQ(list.FailingCount(), 0u);
    EXPECT_EQ(b->reason, Text{});

    ASSERT_TRUE(list.NoteFailure(b->id, T(u8"파일을 찾을 수 없습니다")));
    ASSERT_TRUE(list.NoteFailure(b->id, T(u8"다른 프로그램이 사용 중입니다")));
    list.Add(T(u8"/a.txt"));  // moves it down; the note travels with it
    ASSERT_TRUE(list.NoteFailure(b->id, T(u8"다른 프로그램이 사용 중입니다")));

    const auto entries = list.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].text, T(u8"/d/b.txt"));
    EXPECT_EQ(entries[2].failures, 3);
    EXPECT_EQ(Utf8(entries[2].reason), "다른 프로그램이 사용 중입니다");
    EXPECT_EQ(entries[0].failures + entries[1].failures, 0);
    EXPECT_EQ(list.FailingCount(), 1u);

    ASSERT_TRUE(list.Remove(b->id));
    EXPECT_FALSE(list.NoteFailure(b->id, T(u8"x")));
    EXPECT_EQ(list.FailingCount(), 0u);
}

TEST(FileQueue, RemovingTheEntryInHandStopsItsPassWhateverRemovesIt) {
    struct Case {
        const char* name;
        std::function<void(FileQueue&, EntryId inHand, EntryId other)> remove;
        bool stops;
    };
    const Case cases[] = {
        {"by identity", [](FileQueue& l, auto inHand, auto) { l.Remove(inHand); }, true},
        {"by position", [](FileQueue& l, auto, auto) { l.RemoveAt(1); }, true},
        {"clearing the list", [](FileQueue& l, auto, auto) { l.Clear(); }, true},
        {"another entry", [](FileQueue& l, auto, auto other) { l.Remove(other); }, false},
        {"a drop above it", [](FileQueue& l, auto, auto) { l.Add(T(u8"/0.txt")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileQueue list;
        list.Add(T(u8"/a.txt"));
        list.Add(T(u8"/b.txt"));
        const auto other = list.At(0);
        const auto inHand = list.At(1);
        std::stop_source stop;
        list.HoldInHand(inHand->id, stop);
        c.remove(list, inHand->id, other->id);
        EXPECT_EQ(stop.stop_requested(), c.stops);
        EXPECT_EQ(list.ReleaseInHand(), c.stops);
        // Released: nothing more reaches that pass.
        EXPECT_FALSE(list.ReleaseInHand());
        list.Clear();
        EXPECT_EQ(stop.stop_requested(), c.stops);
    }
}

TEST(FileQueue, StopInHandReachesOnlyAHeldPass) {
    FileQueue list;
    list.Add(T(u8"/a.txt"));
    std::stop_source held, later;
    list.StopInHand();  // nothing held: nothing to stop
    list.HoldInHand(list.At(0)->id, held);
    list.StopInHand();
    EXPECT_TRUE(held.stop_requested());
    EXPECT_FALSE(list.ReleaseInHand());  // stopped, not removed
    list.HoldInHand(list.At(0)->id, later);
    EXPECT_FALSE(later.stop_requested());
}

TEST(RunProgress, FractionIsFilesDoneOverDoneAndLeftAndViewsSeeOnlyChanges) {
    EXPECT_DOUBLE_EQ(RunFraction({true, 0, 3, false}), 0.0);
    EXPECT_DOUBLE_EQ(RunFraction({true, 1, 2, false}), 1.0 / 3);
    EXPECT_DOUBLE_EQ(RunFraction({true, 2, 0, false}), 1.0);
    EXPECT_DOUBLE_EQ(RunFraction({}), 0.0);
    CRunProgress run;
    int changes = 0;
    run.Bind([&] { ++changes; });
    run.Set({true, 0, 3, false});
    run.Set({true, 0, 3, false});
    run.Set({true, 1, 2, false});
    run.Unbind();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(run.Get(), (CRunProgress::State{true, 1, 2, false}));
}

// Counts characters as a narrow control would: at most `limit` of them fit.
// A cut through a character fails the count, so the test sees it.
std::size_t Characters(const Text& text, bool& whole) {
    const std::u32string wide = std::filesystem::path(text).u32string();
    whole = std::filesystem::path(wide).native() == text;
    return wide.size();
}

TEST(ShortenPath, KeepsTheNameAndWhatFollowsItAndCutsTheFoldersInTheMiddle) {
    const Text suffix = T(u8"파일 진행중");
    const Text status = T(u8"/home/사용자/문서/아주/긴/폴더/이름들/보고서.docx") + suffix;
    struct Case {
        std::size_t limit;
        const char8_t* expected;
    };
    const Case cases[] = {
        {200, u8"/home/사용자/문서/아주/긴/폴더/이름들/보고서.docx파일 진행중"},
        {37, u8"/home/사용자/문…주/긴/폴더/이름들/보고서.docx파일 진행중"},
        {25, u8"/home…/이름들/보고서.docx파일 진행중"},
        {18, u8"/…들/보고서.docx파일 진행중"},
        {16, u8"…/보고서.docx파일 진행중"},
        {12, u8"…/보고서.d… 진행중"},
        {1, u8"…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        const auto fits = [&](const Text& t) {
            bool whole = false;
            const std::size_t n = Characters(t, whole);
            EXPECT_TRUE(whole) << "a character was cut";
            return n <= c.limit;
        };
        const Text shown = ShortenPath(status, fits);
        EXPECT_EQ(Utf8(shown), Utf8(T(c.expected)));
        bool whole = false;
        EXPECT_LE(Characters(shown, whole), std::max<std::size_t>(c.limit, 1));
    }
}

TEST(ShortenPath, ANameWithoutFoldersIsCutInItsOwnMiddle) {
    const auto fits = [](const Text& t) { return std::filesystem::path(t).u32string().size() <= 7; };
    EXPECT_EQ(Utf8(ShortenPath(T(u8"가나다라마바사아자차"), fits)), "가나다…아자차");
    EXPECT_EQ(Utf8(ShortenPath(T(u8"짧은이름"), fits)), "짧은이름");
}

}  // namespace
