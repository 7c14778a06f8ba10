// The list's ordered tree against a sorted vector doing the same operations:
// order, places, lookups and the iterators held across other changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "controls/order_statistic_tree.h"

namespace {

using Tree = OrderStatisticTree<int, std::string, std::less<int>>;

std::vector<int> KeysOf(const Tree& tree) {
    std::vector<int> keys;
    for (const auto& [key, value] : tree) {
        EXPECT_EQ(value, std::to_string(key));
        keys.push_back(key);
    }
    return keys;
}

// The most nodes an AVL tree of `count` elements can have on one path.
int MostHeight(std::size_t count) { return static_cast<int>(1.45 * std::log2(static_cast<double>(count) + 2.0)); }

class RandomOperations : public testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomOperations, AgreeWithASortedVector) {
    std::mt19937 random(GetParam());
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    Tree tree;
    std::vector<int> model;              // sorted
    std::map<int, Tree::iterator> held;  // an iterator per key, taken when it was inserted
    constexpr int kKeys = 600;

    for (int step = 0; step < 20000; ++step) {
        SCOPED_TRACE(step);
        const int key = static_cast<int>(below(kKeys));
        const auto place = std::lower_bound(model.begin(), model.end(), key);
        const bool present = place != model.end() && *place == key;
        switch (below(4)) {
            case 0:
            case 1: {  // insert, more often than erase, so the tree grows and shrinks
                const auto [at, added] = tree.insert({key, std::to_string(key)});
                ASSERT_EQ(added, !present);
                ASSERT_EQ(at->first, key);
                if (added) {
                    model.insert(place, key);
                    held[key] = at;
                } else {
                    ASSERT_EQ(at, held[key]);
                }
                break;
            }
            case 2:  // erase by place
                if (!model.empty()) {
                    const std::size_t index = below(model.size());
                    const auto at = tree.find_by_order(index);
                    ASSERT_EQ(at->first, model[index]);
                    held.erase(model[index]);
                    tree.erase(at);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
                }
                break;
            case 3:  // erase through an iterator kept since its insertion
                if (present) {
                    tree.erase(held.at(key));
                    held.erase(key);
                    model.erase(place);
                }
                break;
        }
        ASSERT_EQ(tree.size(), model.size());
        ASSERT_EQ(tree.empty(), model.empty());

        const auto modelBound = std::lower_bound(model.begin(), model.end(), key);
        ASSERT_EQ(tree.order_of_key(key), static_cast<std::size_t>(modelBound - model.begin()));
        const auto bound = tree.lower_bound(key);
        if (modelBound == model.end()) {
            ASSERT_EQ(bound, tree.end());
        } else {
            ASSERT_EQ(bound->first, *modelBound);
        }
        if (!model.empty()) {
            const std::size_t index = below(model.size());
            const auto at = tree.find_by_order(index);
            ASSERT_EQ(at->first, model[index]);
            ASSERT_EQ(tree.order_of(at), index);
        }
        ASSERT_EQ(tree.find_by_order(model.size()), tree.end());
        ASSERT_LE(tree.height(), MostHeight(tree.size()));

        if (step % 500 == 0) {
            ASSERT_EQ(KeysOf(tree), model);
            for (const auto& [k, at] : held) ASSERT_EQ(at->first, k);
        }
    }
    ASSERT_EQ(KeysOf(tree), model);

    // Backwards from the end, as forwards.
    std::vector<int> backwards;
    for (auto at = tree.end(); at != tree.begin();) backwards.push_back((--at)->first);
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, model);

    tree.clear();
    EXPECT_TRUE(tree.empty());
    EXPECT_EQ(tree.begin(), tree.end());
    EXPECT_TRUE(tree.insert({1, "1"}).second);
    EXPECT_EQ(KeysOf(tree), std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomOperations, testing::Values(1u, 2u, 3u, 20240229u));

// Keys arriving in order, the worst case for a tree that does not balance
// (a queue of files dropped sorted), and taken from the front as the worker
// does: every path stays a few steps long.
TEST(OrderStatisticTree, StaysShallowWhenKeysComeInOrderAndLeaveFromTheFront) {
    Tree tree;
    constexpr int kCount = 100000;
    for (int key = 0; key < kCount; ++key) tree.insert({key, std::to_string(key)});
    EXPECT_LE(tree.height(), MostHeight(kCount));
    EXPECT_EQ(tree.order_of(tree.find_by_order(kCount - 1)), static_cast<std::size_t>(kCount - 1));

    for (int key = 0; key < kCount / 2; ++key) tree.erase(tree.begin());
    EXPECT_LE(tree.height(), MostHeight(kCount / 2));
    EXPECT_EQ(tree.begin()->first, kCount / 2);
    EXPECT_EQ(tree.order_of_key(kCount), static_cast<std::size_t>(kCount / 2));
}

}  // namespace
