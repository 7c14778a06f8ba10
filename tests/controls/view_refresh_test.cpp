// The refresh rule both windows' views wire up: one post per burst, a change
// while drawing posts again, the draw paced by its length and the rows shown;
// and how a list's rows catch up: replayed, compared, or set anew.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/change_journal.h"
#include "controls/file_queue.h"
#include "controls/list_catch_up.h"
#include "controls/view_refresh.h"
#include "text/text.h"

namespace {

using namespace std::chrono_literals;
using Clock = ViewRefresh::Clock;

Clock::time_point g_now{1h};
Clock::time_point FakeNow() { return g_now; }

TEST(ViewRefresh, OnePostServesABurstAndAChangeWhileDrawingPostsAgain) {
    ViewRefresh refresh(&FakeNow);
    EXPECT_TRUE(refresh.Changed());
    EXPECT_FALSE(refresh.Changed()) << "the burst joins the pending refresh";
    EXPECT_EQ(refresh.Wait(), 0ms) << "the first refresh is at once";

    bool postedWhileDrawing = false;
    refresh.Draw([&] {
        postedWhileDrawing = refresh.Changed();
        return std::size_t{1};
    });
    EXPECT_TRUE(postedWhileDrawing) << "a change after the read would otherwise never show";
    EXPECT_FALSE(refresh.Changed());

    refresh.Unposted();
    EXPECT_TRUE(refresh.Changed()) << "a post that failed leaves nothing pending";
}

TEST(ViewRefresh, TheNextDrawWaitsByTheLengthOfThisOneAndTheRowsItShowed) {
    struct Case {
        const char* name;
        Clock::duration took;
        std::size_t rows;
        std::chrono::milliseconds wait;  // asked right after the draw
    };
    const Case cases[] = {
        {"quick: the rest of the frame", 0ms, 10, 16ms},
        {"slow, a short list: the frame is over", 20ms, 10, 0ms},
        {"slow, a long list: eight times as long", 20ms, 100'000, 160ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewRefresh refresh(&FakeNow);
        refresh.Changed();
        refresh.Draw([&] {
            g_now += c.took;
            return c.rows;
        });
        EXPECT_EQ(refresh.Wait(), c.wait);
        g_now += c.wait;
        EXPECT_EQ(refresh.Wait(), 0ms);
    }
}

// Rows as a view keeps them, and how they were brought in line.
class RecordedRows final : public ListRows {
public:
    std::vector<RowKey> rows;
    std::vector<std::string> calls;

    std::size_t RowCount() const override { return rows.size(); }
    std::vector<RowKey> RowKeys() const override { return rows; }
    void ReplayRuns(const std::vector<RowRun>& runs, const std::vector<RowChange>& changes) override {
        calls.emplace_back("replay");
        for (const RowRun& run : runs) {
            const auto at = rows.begin() + static_cast<std::ptrdiff_t>(run.index);
            const auto count = static_cast<std::ptrdiff_t>(run.count);
            if (run.kind == RowChange::Kind::Remove) {
                rows.erase(at, at + count);
                continue;
            }
            std::vector<RowKey> keys;
            for (std::size_t k = 0; k < run.count; ++k) keys.push_back(changes[run.first + k].key);
            if (run.kind == RowChange::Kind::Insert) {
                rows.insert(at, keys.begin(), keys.end());
            } else {
                std::copy(keys.begin(), keys.end(), at);
            }
        }
    }
    void ApplyEdits(const std::vector<RowEdit>& edits, const std::vector<RowKey>& wanted) override {
        calls.emplace_back("edits");
        std::vector<RowKey> after;
        std::size_t at = 0;
        for (const RowEdit& edit : edits) {
            if (edit.kind == RowEdit::Kind::Remove) {
                at += edit.count;
                continue;
            }
            for (std::size_t k = 0; k < edit.count; ++k) after.push_back(wanted[edit.from + k]);
            if (edit.kind == RowEdit::Kind::Keep) at += edit.count;
        }
        EXPECT_EQ(at, rows.size()) << "the edits cover every row shown";
        rows = after;
    }
    void Rebuild(const std::vector<RowKey>& wanted) override {
        calls.emplace_back("rebuild");
        rows = wanted;
    }
};

Text Name(const std::string& prefix, int i) { return TextFromUtf8(prefix + std::to_string(1000 + i)); }

TEST(ListCatchUp, ReplaysWhatItCanComparesWhenBehindAndRebuildsAboveItsLimit) {
    struct Case {
        const char* name;
        std::size_t rebuildAbove;
        void (*change)(FileQueue&);
        const char* how;
    };
    const Case cases[] = {
        {"a few changes: replayed", ListCatchUp::kRowMessagesAtMost,
         [](FileQueue& q) {
             q.Add(Name("/n/", 1));
             q.RemoveAt(0);
             q.NoteFailure(q.At(2)->id, TextFromUtf8("x"));
         },
         "replay"},
        {"more changes than kept: compared", ListCatchUp::kNeverRebuild,
         [](FileQueue& q) {
             for (int i = 0; i < 9000; ++i) q.Add(Name("/m/", i));
         },
         "edits"},
        {"the queue cleared: compared", ListCatchUp::kNeverRebuild, [](FileQueue& q) { q.Clear(); }, "edits"},
        {"many rows at once where each is a message: set anew", ListCatchUp::kRowMessagesAtMost,
         [](FileQueue& q) {
             for (int i = 0; i < 300; ++i) q.Add(Name("/b/", i));
         },
         "rebuild"},
        {"as many where a run is one signal: replayed", ListCatchUp::kNeverRebuild,
         [](FileQueue& q) {
             for (int i = 0; i < 300; ++i) q.Add(Name("/b/", i));
         },
         "replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileQueue queue;
        ChangeJournal journal(queue);
        for (int i = 0; i < 5; ++i) queue.Add(Name("/a/", i));
        RecordedRows view;
        ListCatchUp catchUp(c.rebuildAbove);
        catchUp.CatchUp(journal, view);
        ASSERT_EQ(view.rows, queue.Keys().keys);

        c.change(queue);
        view.calls.clear();
        catchUp.CatchUp(journal, view);
        EXPECT_EQ(view.rows, queue.Keys().keys);
        EXPECT_EQ(view.calls, std::vector<std::string>{c.how});

        view.calls.clear();
        catchUp.CatchUp(journal, view);
        EXPECT_EQ(view.calls, std::vector<std::string>{"replay"}) << "caught up: nothing left but an empty replay";
        EXPECT_EQ(view.rows, queue.Keys().keys);
    }
}

}  // namespace
