// The views' journal of the queue: a view that replays what changed since it
// last looked ends at the queue's rows, one further behind takes every row,
// and both hold while another thread changes the queue.

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "controls/change_journal.h"
#include "controls/file_queue.h"
#include "controls/row_edits.h"
#include "text/text.h"

namespace {

Text T(const std::string& utf8) { return TextFromUtf8(utf8); }

// What a view does with the list's changes, run by run: the rows it ends up with.
std::vector<RowKey> Replay(std::vector<RowKey> rows, const std::vector<RowChange>& changes) {
    using ChangeKind = RowChange::Kind;
    for (const RowRun& run : GroupRowChanges(changes)) {
        const auto at = rows.begin() + static_cast<std::ptrdiff_t>(run.index);
        const auto count = static_cast<std::ptrdiff_t>(run.count);
        std::vector<RowKey> keys;
        for (std::size_t k = 0; k < run.count; ++k) keys.push_back(changes[run.first + k].key);
        switch (run.kind) {
            case ChangeKind::Remove:
                for (std::size_t k = 0; k < run.count; ++k)
                    EXPECT_EQ(rows[run.index + k].id, keys[k].id) << "removed another row";
                rows.erase(at, at + count);
                break;
            case ChangeKind::Insert: rows.insert(at, keys.begin(), keys.end()); break;
            case ChangeKind::Notes: std::copy(keys.begin(), keys.end(), at); break;
        }
    }
    return rows;
}

TEST(RowChanges, AViewThatReplaysTheChangesEndsAtTheListsRows) {
    std::mt19937 random(22);
    FileQueue list;
    ChangeJournal journal(list);
    auto update = journal.RowsSince(0);
    ASSERT_TRUE(update.all) << "a view that saw nothing takes every row";
    std::vector<RowKey> rows = *update.all;
    int name = 0;
    const auto newText = [&] { return T("/r/" + std::to_string(random() % 1000) + "-" + std::to_string(name++)); };
    const auto anyRow = [&](std::size_t count) { return random() % count; };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // What the worker, a drop and the user do between two refreshes.
        for (int step = random() % 8; step >= 0; --step) {
            const std::size_t count = list.Count();
            switch (random() % 6) {
                case 0: list.Add(newText()); break;
                case 1: list.AddMany({newText(), newText(), newText()}); break;
                case 2: list.RemoveAt(0); break;  // the top file done
                case 3:
                    if (count > 0) list.Remove(list.At(anyRow(count))->id);
                    break;
                case 4:
                    if (count > 0) list.NoteFailure(list.At(anyRow(count))->id, T("x"));
                    break;
                case 5: list.RemoveAt(count - 1); break;
            }
        }
        update = journal.RowsSince(update.version);
        ASSERT_FALSE(update.all) << "a few changes are replayed, not every row";
        rows = Replay(rows, update.changes);
        ASSERT_EQ(rows, list.Keys().keys);
    }
}

TEST(RowChanges, AViewTooFarBehindTakesEveryRow) {
    struct Case {
        const char* name;
        void (*change)(FileQueue&);
    };
    const Case cases[] = {
        {"a batch larger than the changes kept",
         [](FileQueue& list) {
             std::vector<Text> texts;
             for (int i = 0; i < 20000; ++i) texts.push_back(T("/b/" + std::to_string(i)));
             list.AddMany(texts);
         }},
        {"more changes than are kept, one at a time",
         [](FileQueue& list) {
             for (int i = 0; i < 20000; ++i) list.Add(T("/o/" + std::to_string(i)));
             for (int i = 0; i < 5; ++i) list.RemoveAt(0);
         }},
        {"the list emptied",
         [](FileQueue& list) {
             list.Add(T("/e/1"));
             list.Clear();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileQueue list;
        ChangeJournal journal(list);
        list.Add(T("/a/first"));
        const auto seen = journal.RowsSince(0);
        c.change(list);
        const auto update = journal.RowsSince(seen.version);
        ASSERT_TRUE(update.all);
        EXPECT_EQ(*update.all, list.Keys().keys);
        const auto after = journal.RowsSince(update.version);
        EXPECT_FALSE(after.all);
        EXPECT_TRUE(after.changes.empty()) << "caught up";
    }
}

// The worker and a walk change the queue while the UI thread catches up: a
// view that replays, or takes every row when behind, never misses a change
// nor applies one twice, since the rows it takes come with the revision they
// are at.
TEST(ChangeJournal, AViewCatchingUpWhileAnotherThreadChangesTheQueueEndsAtItsRows) {
    FileQueue list;
    ChangeJournal journal(list);
    std::atomic<bool> done{false};
    std::thread changer([&] {
        std::mt19937 random(5);
        for (int i = 0; i < 5000; ++i) {
            // Twice, a batch of more than the journal keeps.
            if (i % 2500 == 1) list.AddMany(std::vector<Text>(ChangeJournal::kKept + 1, T("/t/many")));
            const std::size_t count = list.Count();
            switch (random() % 3) {
                case 0: list.Add(T("/t/" + std::to_string(random() % 100000))); break;
                case 1:
                    if (count > 0) list.RemoveAt(0);
                    break;
                case 2:
                    if (const auto entry = list.At(count / 2)) list.NoteFailure(entry->id, T("x"));
                    break;
            }
        }
        done = true;
    });
    std::vector<RowKey> rows;
    std::uint64_t seen = 0;
    const auto catchUp = [&] {
        auto update = journal.RowsSince(seen);
        rows = update.all ? *update.all : Replay(rows, update.changes);
        seen = update.version;
    };
    while (!done) catchUp();
    changer.join();
    catchUp();
    EXPECT_EQ(rows, list.Keys().keys);
}

}  // namespace
