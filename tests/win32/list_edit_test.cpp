#include "ui/win32/list_edit.h"

#include <gtest/gtest.h>

namespace {

// The edit, applied the way the list box view applies it.
std::vector<Text> Apply(std::vector<Text> shown, const std::vector<Text>& wanted, const ListEdit& edit) {
    const auto at = shown.begin() + static_cast<std::ptrdiff_t>(edit.at);
    shown.erase(at, at + static_cast<std::ptrdiff_t>(edit.erase));
    const auto from = wanted.begin() + static_cast<std::ptrdiff_t>(edit.at);
    shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(edit.at), from,
                 from + static_cast<std::ptrdiff_t>(edit.insert));
    return shown;
}

TEST(PlanListEdit, TouchesOnlyTheEntriesThatChanged) {
    const Text a = L"a", b = L"b", c = L"c", x = L"x";
    const struct {
        const char* name;
        std::vector<Text> shown, wanted;
        ListEdit expected;
    } cases[] = {
        {"nothing changed", {a, b, c}, {a, b, c}, {3, 0, 0}},
        {"first drop", {}, {a, b}, {0, 0, 2}},
        {"drop sorted into the middle", {a, c}, {a, b, c}, {1, 0, 1}},
        {"top entry done", {a, b, c}, {b, c}, {0, 1, 0}},
        {"last entry done", {a, b}, {a}, {1, 1, 0}},
        {"a duplicate dropped", {a, a}, {a, a, a}, {2, 0, 1}},
        {"one of duplicates done", {a, a, a}, {a, a}, {2, 1, 0}},
        {"one entry replaced", {a, b, c}, {a, x, c}, {1, 1, 1}},
        {"all different", {a, b}, {c, x, a}, {0, 2, 3}},
        {"queue emptied", {a, b}, {}, {0, 2, 0}},
    };
    for (const auto& [name, shown, wanted, expected] : cases) {
        SCOPED_TRACE(name);
        const ListEdit edit = PlanListEdit(shown, wanted);
        EXPECT_EQ(edit.at, expected.at);
        EXPECT_EQ(edit.erase, expected.erase);
        EXPECT_EQ(edit.insert, expected.insert);
        EXPECT_EQ(Apply(shown, wanted, edit), wanted);
    }
}

}  // namespace
