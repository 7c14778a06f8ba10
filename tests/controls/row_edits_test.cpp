// The queue at the size users reach (a dropped batch, many entries going one by
// one) and how a view follows it run by run instead of row by row.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "controls/list_box.h"
#include "controls/row_edits.h"
#include "support/recorders.h"
#include "text/text.h"

namespace {

using namespace testing_support;
using Kind = RowEdit::Kind;

Text T(const std::string& utf8) { return TextFromUtf8(utf8); }

std::vector<CListBox::RowKey> Keys(std::initializer_list<CListBox::EntryId> ids) {
    std::vector<CListBox::RowKey> keys;
    for (const auto id : ids) keys.push_back({id, 0});
    return keys;
}

// What a view does with the plan: the rows it ends up with.
std::vector<CListBox::RowKey> Apply(std::vector<CListBox::RowKey> rows, const std::vector<CListBox::RowKey>& wanted,
                                    const std::vector<RowEdit>& edits) {
    std::size_t at = 0;
    for (const RowEdit& edit : edits) {
        const auto where = rows.begin() + static_cast<std::ptrdiff_t>(at);
        switch (edit.kind) {
            case Kind::Remove: rows.erase(where, where + static_cast<std::ptrdiff_t>(edit.count)); break;
            case Kind::Insert:
                rows.insert(where, wanted.begin() + static_cast<std::ptrdiff_t>(edit.from),
                            wanted.begin() + static_cast<std::ptrdiff_t>(edit.from + edit.count));
                at += edit.count;
                break;
            case Kind::Keep:
                for (std::size_t k = 0; k < edit.count; ++k) {
                    EXPECT_EQ(rows[at + k].id, wanted[edit.from + k].id) << "a kept row is not the wanted one";
                    rows[at + k] = wanted[edit.from + k];
                }
                at += edit.count;
                break;
        }
    }
    return rows;
}

TEST(ListBox, ABatchLandsSortedAmongTheEntriesAsOneChange) {
    CListBox list;
    list.AddString(T("/d/m.txt"));
    ListRecorder seen(list);
    list.AddStrings({T("/d/z.txt"), T("/d/M.txt"), T("/d/a.txt"), T("/d/m.txt")});
    list.AddStrings({});
    const std::vector<Text> expected = {T("/d/a.txt"), T("/d/M.txt"), T("/d/m.txt"), T("/d/m.txt"), T("/d/z.txt")};
    EXPECT_EQ(list.Snapshot(), expected);
    ASSERT_EQ(seen.States().size(), 1u) << "one change for the view per batch, none for an empty one";
    EXPECT_EQ(seen.States().front(), expected);
    // The /d/m.txt that was there first stays first among the equal ones.
    EXPECT_LT(list.GetEntry(2)->id, list.GetEntry(3)->id);
    EXPECT_EQ(list.Queue().TextsLike(T("/D/M.TXT")), (std::vector<Text>{T("/d/M.txt"), T("/d/m.txt"), T("/d/m.txt")}));
}

TEST(FileQueue, ReadsRemovesAndCountsFailuresAnywhereInALongQueue) {
    FileQueue list;
    std::vector<Text> texts;
    for (int i = 0; i < 1000; ++i) texts.push_back(T("/q/" + std::to_string(100000 + i)));
    std::shuffle(texts.begin(), texts.end(), std::mt19937(7));
    list.AddMany(texts);
    // From either end: the worker reads near the top, a view near the bottom.
    for (const std::size_t index : {0u, 1u, 499u, 500u, 998u, 999u}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(list.At(index)->text, T("/q/" + std::to_string(100000 + index)));
    }
    EXPECT_FALSE(list.At(1000));

    const auto last = list.At(999)->id;
    const auto middle = list.At(500)->id;
    ASSERT_TRUE(list.NoteFailure(last, T("a")));
    ASSERT_TRUE(list.NoteFailure(last, T("b")));
    ASSERT_TRUE(list.NoteFailure(middle, T("c")));
    EXPECT_EQ(list.FailingCount(), 2u);
    const auto keys = list.Keys().keys;
    EXPECT_EQ(keys[999], (CListBox::RowKey{last, 2}));
    EXPECT_EQ(keys[500], (CListBox::RowKey{middle, 1}));

    ASSERT_TRUE(list.Remove(middle));
    EXPECT_EQ(list.FailingCount(), 1u);
    EXPECT_EQ(list.RemoveAt(998), 998u);  // the last one, with its failures
    EXPECT_EQ(list.FailingCount(), 0u);
    EXPECT_FALSE(list.NoteFailure(last, T("d")));

    const auto wanted = list.EntriesWith({list.At(3)->id, last, list.At(0)->id});
    ASSERT_EQ(wanted.size(), 2u) << "a removed entry is left out";
    EXPECT_EQ(wanted[0].text, T("/q/100003"));
    EXPECT_EQ(wanted[1].text, T("/q/100000"));

    list.NoteFailure(list.At(0)->id, T("e"));
    list.Clear();
    EXPECT_EQ(list.FailingCount(), 0u);
    EXPECT_TRUE(list.Keys().keys.empty());
}

TEST(RowEdits, RunsOfRowsComeAndGoAndTheRestIsKept) {
    struct Case {
        const char* name;
        std::vector<CListBox::RowKey> shown, wanted;
        std::vector<RowEdit> edits;
    };
    const Case cases[] = {
        {"nothing changed", Keys({1, 2, 3}), Keys({1, 2, 3}), {{Kind::Keep, 3, 0}}},
        {"empty to empty", {}, {}, {}},
        {"a batch into an empty list", {}, Keys({4, 5, 6}), {{Kind::Insert, 3, 0}}},
        {"the top file finished", Keys({1, 2, 3}), Keys({2, 3}), {{Kind::Remove, 1, 0}, {Kind::Keep, 2, 0}}},
        {"several finished at the top", Keys({1, 2, 3, 4}), Keys({4}), {{Kind::Remove, 3, 0}, {Kind::Keep, 1, 0}}},
        {"a drop in the middle",
         Keys({1, 2, 3}),
         Keys({1, 7, 8, 2, 3}),
         {{Kind::Keep, 1, 0}, {Kind::Insert, 2, 1}, {Kind::Keep, 2, 3}}},
        {"one went, others came, apart",
         Keys({1, 2, 3, 4}),
         Keys({2, 3, 9, 4}),
         {{Kind::Remove, 1, 0}, {Kind::Keep, 2, 0}, {Kind::Insert, 1, 2}, {Kind::Keep, 1, 3}}},
        {"a row replaced in place",
         Keys({1, 2, 3}),
         Keys({1, 5, 3}),
         {{Kind::Keep, 1, 0}, {Kind::Remove, 1, 0}, {Kind::Insert, 1, 1}, {Kind::Keep, 1, 2}}},
        {"the list cleared", Keys({1, 2}), {}, {{Kind::Remove, 2, 0}}},
        {"a note changed: the row is kept", Keys({1, 2}), {{1, 0}, {2, 3}}, {{Kind::Keep, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto edits = PlanRowEdits(c.shown, c.wanted);
        EXPECT_EQ(edits, c.edits);
        EXPECT_EQ(Apply(c.shown, c.wanted, edits), c.wanted);
    }
}

TEST(RowEdits, AnyMixOfRemovalsAndInsertionsEndsAtTheWantedRows) {
    std::mt19937 random(18);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Identities in list order; the list never reorders what stays.
        std::vector<CListBox::RowKey> shown, wanted;
        CListBox::EntryId next = 1;
        for (int i = 0; i < 40; ++i) {
            const auto pick = random() % 4;
            const CListBox::RowKey key{next++, static_cast<int>(random() % 2)};
            if (pick != 0) shown.push_back(key);
            if (pick != 1) wanted.push_back(pick == 3 ? CListBox::RowKey{key.id, key.failures + 1} : key);
        }
        const auto edits = PlanRowEdits(shown, wanted);
        EXPECT_EQ(Apply(shown, wanted, edits), wanted);
        for (std::size_t i = 1; i < edits.size(); ++i) EXPECT_NE(edits[i].kind, edits[i - 1].kind) << "runs not joined";
    }
}

TEST(RowChanges, RunsJoinTheChangesAViewSignalsAtOnce) {
    using ChangeKind = CListBox::RowChange::Kind;
    const auto change = [](ChangeKind kind, std::size_t index) { return CListBox::RowChange{kind, index, {}}; };
    struct Case {
        const char* name;
        std::vector<CListBox::RowChange> changes;
        std::vector<RowRun> runs;
    };
    const Case cases[] = {
        {"the top files finished one after another",
         {change(ChangeKind::Remove, 0), change(ChangeKind::Remove, 0), change(ChangeKind::Remove, 0)},
         {{ChangeKind::Remove, 0, 3, 0}}},
        {"a sorted batch into one place",
         {change(ChangeKind::Insert, 4), change(ChangeKind::Insert, 5), change(ChangeKind::Insert, 6)},
         {{ChangeKind::Insert, 4, 3, 0}}},
        {"a batch spread over the list",
         {change(ChangeKind::Insert, 4), change(ChangeKind::Insert, 1)},
         {{ChangeKind::Insert, 4, 1, 0}, {ChangeKind::Insert, 1, 1, 1}}},
        {"failures, then the entry's removal",
         {change(ChangeKind::Notes, 0), change(ChangeKind::Remove, 0), change(ChangeKind::Remove, 2)},
         {{ChangeKind::Notes, 0, 1, 0}, {ChangeKind::Remove, 0, 1, 1}, {ChangeKind::Remove, 2, 1, 2}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GroupRowChanges(c.changes), c.runs);
    }
}

TEST(RowChanges, RunsThatDoNotFitTheRowsAreRefused) {
    using ChangeKind = CListBox::RowChange::Kind;
    struct Case {
        const char* name;
        std::vector<RowRun> runs;
        std::size_t rows;
        bool fit;
    };
    const Case cases[] = {
        {"the top rows removed", {{ChangeKind::Remove, 0, 3, 0}}, 3, true},
        {"one more than there are", {{ChangeKind::Remove, 0, 4, 0}}, 3, false},
        {"rows added at the end", {{ChangeKind::Insert, 3, 2, 0}}, 3, true},
        {"rows added past the end", {{ChangeKind::Insert, 4, 1, 0}}, 3, false},
        {"a note on a row added first", {{ChangeKind::Insert, 3, 1, 0}, {ChangeKind::Notes, 3, 1, 1}}, 3, true},
        {"a note on a row removed first", {{ChangeKind::Remove, 2, 1, 0}, {ChangeKind::Notes, 2, 1, 1}}, 3, false},
        {"nothing on nothing", {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunsFit(c.runs, c.rows), c.fit);
    }
}

}  // namespace
