// The window's size and its controls' places at any size: the template's at
// its own, and every control whole and apart at any size down to the least.

#include <gtest/gtest.h>

#include <string>

#include "app/window_layout.h"

namespace {

// Template 102 with each dialog unit two pixels wide and high.
DialogTemplateLayout TemplateAtTwice() {
    const auto box = [](int x, int y, int w, int h) { return LayoutBox{2 * x, 2 * y, 2 * w, 2 * h}; };
    return {{2 * 486, 2 * 260},
            {{box(430, 220, 50, 33), box(4, 36, 479, 182), box(4, 222, 106, 33), box(127, 221, 283, 14),
              box(127, 236, 267, 10), box(4, 18, 479, 11), box(4, 3, 239, 11), box(127, 248, 267, 10),
              box(361, 3, 121, 11)}}};
}

// Each note's text just fits its template width on one line of 20 pixels;
// narrower, it takes as many lines as it needs.
int NoteHeight(int control, int width) {
    const int text = TemplateAtTwice().boxes[static_cast<std::size_t>(control)].width;
    const int lines = width <= 0 ? 99 : (text + width - 1) / width;
    return lines * 20;
}

bool Overlap(const LayoutBox& a, const LayoutBox& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

TEST(WindowLayout, AtTheTemplatesSizeEveryControlIsWhereTheTemplatePutsIt) {
    const DialogTemplateLayout layout = TemplateAtTwice();
    EXPECT_EQ(LayOut(layout, layout.client, NoteHeight), layout.boxes);
    // A screen with room for it: it opens at exactly that size.
    EXPECT_EQ(OpeningClientSize(layout, {3000, 2000}, NoteHeight), layout.client);
    EXPECT_EQ(OpeningClientSize(layout, layout.client, NoteHeight), layout.client);
}

TEST(WindowLayout, ALargerWindowGivesTheListTheRoomAndKeepsTheRestInItsCorners) {
    const DialogTemplateLayout layout = TemplateAtTwice();
    const LayoutBoxes& t = layout.boxes;
    const LayoutBoxes b = LayOut(layout, {layout.client.width + 100, layout.client.height + 60}, NoteHeight);
    EXPECT_EQ(b[kListBox], (LayoutBox{t[kListBox].x, t[kListBox].y, t[kListBox].width + 100, t[kListBox].height + 60}));
    EXPECT_EQ(b[kCloseBox],
              (LayoutBox{t[kCloseBox].x + 100, t[kCloseBox].y + 60, t[kCloseBox].width, t[kCloseBox].height}));
    EXPECT_EQ(b[kStartBox], (LayoutBox{t[kStartBox].x, t[kStartBox].y + 60, t[kStartBox].width, t[kStartBox].height}));
    EXPECT_EQ(b[kElapsedBox].x, t[kElapsedBox].x + 100);
    EXPECT_EQ(b[kBarBox].width, t[kBarBox].width + 100);
    EXPECT_EQ(b[kStatusBox], t[kStatusBox]);
    for (const std::size_t note : kNoteBoxes) {
        SCOPED_TRACE(note);
        EXPECT_EQ(b[note], (LayoutBox{t[note].x, t[note].y + 60, t[note].width, t[note].height}));
    }
}

// From the least size up past the template's: every control inside the
// window, none over another, the notes tall enough for their wrapped text.
TEST(WindowLayout, AtAnySizeFromTheLeastEveryControlIsWholeAndApart) {
    const DialogTemplateLayout layout = TemplateAtTwice();
    const LayoutSize least = MinimumClientSize(layout, NoteHeight);
    EXPECT_LT(least.width, layout.client.width);
    for (int width = least.width; width <= layout.client.width + 200; width += 37) {
        for (int height = least.height; height <= layout.client.height + 100; height += 41) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            const LayoutBoxes b = LayOut(layout, {width, height}, NoteHeight);
            for (int i = 0; i < kLayoutControls; ++i) {
                SCOPED_TRACE(i);
                const LayoutBox& box = b[static_cast<std::size_t>(i)];
                EXPECT_GE(box.x, 0);
                EXPECT_GE(box.y, 0);
                EXPECT_LE(box.Right(), width);
                EXPECT_LE(box.Bottom(), height);
                for (int j = i + 1; j < kLayoutControls; ++j) {
                    EXPECT_FALSE(Overlap(box, b[static_cast<std::size_t>(j)])) << "over " << j;
                }
            }
            for (const std::size_t note : kNoteBoxes) {
                EXPECT_GE(b[note].height, NoteHeight(static_cast<int>(note), b[note].width));
                EXPECT_GE(b[note].width, layout.boxes[note].width / 2);
            }
            EXPECT_GE(b[kListBox].height, layout.boxes[kListBox].height / 4);
        }
    }
    // Narrower than the template, the notes wrap: the list gives up the room.
    const LayoutBoxes narrow = LayOut(layout, {least.width, layout.client.height}, NoteHeight);
    EXPECT_GT(narrow[kHintBox].height, layout.boxes[kHintBox].height);
    EXPECT_LT(narrow[kListBox].height, layout.boxes[kListBox].height);
}

// Large text on a small screen: the window opens no larger than the room,
// nor, where there is room for it, smaller than its least size.
TEST(WindowLayout, TheWindowOpensWithinTheScreensRoom) {
    const DialogTemplateLayout layout = TemplateAtTwice();
    const LayoutSize least = MinimumClientSize(layout, NoteHeight);
    struct Case {
        const char* name;
        LayoutSize room;
        LayoutSize opening;
        LayoutSize smallest;
    };
    const Case cases[] = {
        {"room to spare", {2000, 1000}, layout.client, least},
        {"too narrow and too low", {900, 400}, {900, 400}, least},
        {"narrower than the least",
         {least.width - 50, 2000},
         {least.width - 50, layout.client.height},
         {least.width - 50, least.height}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpeningClientSize(layout, c.room, NoteHeight), c.opening);
        EXPECT_EQ(SmallestClientSize(layout, c.room, NoteHeight), c.smallest);
    }
}

}  // namespace
