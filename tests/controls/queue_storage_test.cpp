// How the queue stores its entries compactly: texts kept byte for byte in
// their one block, and the index by identity that closes its gaps as entries
// go, checked against a plain map doing the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/ascending_ids.h"
#include "controls/compact_text.h"
#include "controls/file_queue.h"
#include "text/text.h"

namespace {

// Units, not UTF-8: a name need not be text, and may hold a NUL where a list
// or a URI carried one.
Text Units(std::initializer_list<int> units) {
    Text text;
    for (const int unit : units) text.push_back(static_cast<Text::value_type>(unit));
    return text;
}

Text FoldedAscii(Text text) {
    for (auto& unit : text) {
        if (unit >= 'A' && unit <= 'Z') unit = static_cast<Text::value_type>(unit - 'A' + 'a');
    }
    return text;
}

struct TextCase {
    const char* what;
    Text text;
};

std::vector<TextCase> TextCases() {
    return {
        {"empty", Text()},
        {"one unit", Units({'a'})},
        {"short enough for a string's own room", TextFromUtf8("/d/a.txt")},
        {"longer than that", TextFromUtf8("/tmp/wq/files/f000000.txt")},
        {"a long path", Text(5000, static_cast<Text::value_type>('x'))},
        {"Korean", TextFromUtf8("/문서/큰 파일.bin")},
        {"a NUL inside", Units({'/', 'a', 0, 'b'})},
        // A lone byte above ASCII, a lone surrogate: no UTF-8, no UTF-16.
        {"units that are no text", Units({'/', sizeof(Text::value_type) == 1 ? 0xFF : 0xD800, 0x1, 'z'})},
    };
}

TEST(CompactText, KeepsEveryTextUnitForUnitAndItsFolderOnlyWhileUsed) {
    FolderTable folders;
    for (const TextCase& c : TextCases()) {
        SCOPED_TRACE(c.what);
        CompactText kept(c.text, folders);
        EXPECT_EQ(kept.ToText(), c.text);
        const CompactText::Parts parts = kept.View();
        EXPECT_EQ(Text(parts.folder) + Text(parts.name), c.text);
        CompactText moved(std::move(kept));
        EXPECT_EQ(moved.ToText(), c.text);
        CompactText other(TextFromUtf8("/elsewhere/x"), folders);
        other = std::move(moved);
        EXPECT_EQ(other.ToText(), c.text);
    }
    EXPECT_EQ(folders.Count(), 0u);
}

TEST(CompactText, TextsOfOneFolderShareItUntilTheLastGoes) {
    FolderTable folders;
    std::vector<CompactText> texts;
    for (int i = 0; i < 100; ++i) texts.emplace_back(TextFromUtf8("/d/sub/f" + std::to_string(i)), folders);
    texts.emplace_back(TextFromUtf8("/d/other/f"), folders);
    texts.emplace_back(TextFromUtf8("no folder"), folders);
    EXPECT_EQ(folders.Count(), 2u);
    texts.erase(texts.begin(), texts.begin() + 99);
    EXPECT_EQ(folders.Count(), 2u);
    texts.erase(texts.begin());
    EXPECT_EQ(folders.Count(), 1u);
    EXPECT_EQ(texts[0].ToText(), TextFromUtf8("/d/other/f"));
    EXPECT_EQ(texts[1].ToText(), TextFromUtf8("no folder"));
}

// The queue's order over texts kept in two parts is the order of the whole
// texts, whichever parts the folder and the name take.
TEST(FileQueue, OrdersTextsKeptInPartsAsWholeTexts) {
    std::mt19937 random(11);
    const std::vector<std::string> pieces{"a", "A", "b", "/", "ab", "a/", "/a", "Z", "\\", "\xc3\xa9", "B/c", ""};
    std::vector<Text> texts;
    for (int i = 0; i < 2000; ++i) {
        std::string utf8;
        for (std::size_t n = random() % 5; n > 0; --n) utf8 += pieces[random() % pieces.size()];
        texts.push_back(TextFromUtf8(utf8));
    }
    FileQueue queue;
    queue.AddMany(texts);
    std::stable_sort(texts.begin(), texts.end(), ListOrderLess);
    EXPECT_EQ(queue.Texts(), texts);
    for (std::size_t i = 0; i < texts.size(); i += 97) {
        SCOPED_TRACE(i);
        std::vector<Text> like;
        for (const Text& text : texts) {
            if (FoldedAscii(text) == FoldedAscii(texts[i])) like.push_back(text);
        }
        std::vector<Text> found = queue.TextsLike(texts[i]);
        std::sort(found.begin(), found.end());
        std::sort(like.begin(), like.end());
        EXPECT_EQ(found, like);
    }
}

TEST(FileQueue, GivesBackEveryTextAsItWasAdded) {
    FileQueue queue;
    std::vector<Text> texts;
    for (const TextCase& c : TextCases()) texts.push_back(c.text);
    queue.AddMany(texts);
    std::multiset<Text, decltype(&ListOrderLess)> expected(texts.begin(), texts.end(), &ListOrderLess);
    const std::vector<Text> listed = queue.Texts();
    EXPECT_EQ(listed, std::vector<Text>(expected.begin(), expected.end()));
    for (const QueueEntry& entry : queue.Entries()) {
        SCOPED_TRACE(entry.id);
        const auto found = queue.EntryWith(entry.id);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->text, entry.text);
    }
}

// Handles are pointers to values that stand for the tree's elements.
using Ids = AscendingIds<const int*>;

class IdsAgainstAMap : public testing::TestWithParam<std::uint32_t> {};

TEST_P(IdsAgainstAMap, FindWhatWasAddedAndNotErasedThroughEveryClosingOfGaps) {
    std::mt19937 random(GetParam());
    auto below = [&](std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(random); };
    Ids ids;
    std::map<EntryId, const int*> model;
    std::vector<EntryId> kept;  // the model's identities, to pick one at random
    std::deque<int> values;
    EntryId next = 1;
    auto erase = [&](EntryId id) {
        ids.Erase(id);
        model.erase(id);
        std::erase(kept, id);
    };
    for (int step = 0; step < 20000; ++step) {
        SCOPED_TRACE(step);
        // Phases that grow and phases that shrink the list, so gaps pile up
        // and close many times over, at every length.
        const bool growing = (step / 1500) % 2 == 0;
        const std::uint64_t roll = below(10);
        if (roll < (growing ? 6u : 2u)) {  // identities ascend, with some never added
            next += 1 + below(3);
            values.push_back(static_cast<int>(next));
            ids.Reserve(1);
            ids.Append(next, &values.back());
            model[next] = &values.back();
            kept.push_back(next);
        } else if (roll < 8) {
            if (!kept.empty()) erase(kept[below(kept.size())]);
        } else if (roll < 9) {  // one gone, never added, or kept
            erase(1 + below(next + 2));
        } else {
            const EntryId id = 1 + below(next + 2);
            const auto found = model.find(id);
            ASSERT_EQ(ids.Find(id), found == model.end() ? nullptr : found->second);
        }
        if (below(5000) == 0) {
            ids.Clear();
            model.clear();
            kept.clear();
        }
    }
    for (EntryId id = 0; id <= next + 1; ++id) {
        const auto found = model.find(id);
        ASSERT_EQ(ids.Find(id), found == model.end() ? nullptr : found->second) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, IdsAgainstAMap, testing::Values(1u, 2u, 3u));

// The queue over its index: entries removed by identity, most of them, in an
// order unlike their adding, and every other still found by its own.
TEST(FileQueue, FindsEachEntryByIdentityWhileMostAreRemoved) {
    FileQueue queue;
    std::vector<Text> texts;
    for (int i = 0; i < 3000; ++i) texts.push_back(TextFromUtf8("/d/f" + std::to_string((i * 7919) % 3000)));
    queue.AddMany(texts);
    std::vector<QueueEntry> entries = queue.Entries();
    std::mt19937 random(7);
    std::shuffle(entries.begin(), entries.end(), random);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i % 10 != 0) {
            ASSERT_TRUE(queue.Remove(entries[i].id));
            ASSERT_FALSE(queue.EntryWith(entries[i].id));
        }
    }
    EXPECT_EQ(queue.Count(), 300u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const auto found = queue.EntryWith(entries[i].id);
        ASSERT_EQ(found.has_value(), i % 10 == 0);
        if (found) {
            EXPECT_EQ(found->text, entries[i].text);
        }
        EXPECT_EQ(queue.Remove(entries[i].id), i % 10 == 0);
    }
    EXPECT_EQ(queue.Count(), 0u);
}

}  // namespace
