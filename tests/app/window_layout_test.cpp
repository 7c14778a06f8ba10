// The window's size and its controls' places at any size: the template's at
// its own, and every control whole and apart at any size down to the least.

#include <gtest/gtest.h>

#include <string>

#include "app/window_layout.h"
#include "z8x33_dialog.h"

namespace {

// Template 102 (res/z8x33.rc, as generated) with each dialog unit `scale`
// pixels wide and high.
DialogTemplateLayout TemplateAt(int scale) {
    DialogTemplateLayout layout{{scale * kRcDialog.width, scale * kRcDialog.height}, {}};
    static_assert(kRcControls.size() == kLayoutControls);
    for (std::size_t i = 0; i < kRcControls.size(); ++i) {
        const RcControl& c = kRcControls[i];
        layout.boxes[i] = {scale * c.x, scale * c.y, scale * c.cx, scale * c.cy};
    }
    return layout;
}

DialogTemplateLayout TemplateAtTwice() { return TemplateAt(2); }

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

// A monitor of another DPI: the template's places scaled edge by edge.
TEST(WindowLayout, AtAnotherDpiTheTemplateScalesEdgeByEdge) {
    // From 96 to 192 DPI: exactly twice, everywhere.
    EXPECT_EQ(ScaledLayout(TemplateAt(1), 96, 192).client, TemplateAtTwice().client);
    EXPECT_EQ(ScaledLayout(TemplateAt(1), 96, 192).boxes, TemplateAtTwice().boxes);
    // And back, from the same layout: no drift.
    EXPECT_EQ(ScaledLayout(TemplateAtTwice(), 192, 96).boxes, TemplateAt(1).boxes);

    // At 150 %, half pixels round; two controls that touch still touch, where
    // scaling each width alone would make them overlap.
    DialogTemplateLayout touching = TemplateAt(1);
    touching.boxes[kStartBox] = {1, 0, 1, 1};
    touching.boxes[kHintBox] = {2, 0, 1, 1};
    const LayoutBoxes scaled = ScaledLayout(touching, 96, 144).boxes;
    EXPECT_EQ(scaled[kStartBox], (LayoutBox{2, 0, 1, 2}));
    EXPECT_EQ(scaled[kHintBox], (LayoutBox{3, 0, 2, 2}));
    EXPECT_EQ(scaled[kStartBox].Right(), scaled[kHintBox].x);
    // No DPI known: the layout as it was.
    EXPECT_EQ(ScaledLayout(touching, 0, 144).boxes, touching.boxes);
}

// Where the window goes on a DPI change: the suggested box, kept whole on
// its screen and no smaller than the least.
TEST(WindowLayout, TheWindowIsKeptWholeOnItsScreen) {
    const LayoutBox work{0, 0, 1000, 800};
    const LayoutSize least{300, 200};
    struct Case {
        const char* name;
        LayoutBox window;
        LayoutBox work;
        LayoutSize least;
        LayoutBox kept;
    };
    const Case cases[] = {
        {"inside already", {100, 100, 400, 300}, work, least, {100, 100, 400, 300}},
        {"past the right edge", {900, 100, 400, 300}, work, least, {600, 100, 400, 300}},
        {"above and left of it", {-50, -20, 400, 300}, work, least, {0, 0, 400, 300}},
        {"larger than the screen", {10, 10, 1200, 900}, work, least, {0, 0, 1000, 800}},
        {"smaller than the least", {100, 100, 100, 100}, work, least, {100, 100, 300, 200}},
        {"least larger than the screen", {100, 100, 100, 100}, work, {1200, 900}, {0, 0, 1000, 800}},
        {"a second screen to the right", {500, 100, 400, 300}, {1000, 0, 1280, 1024}, least, {1000, 100, 400, 300}},
        {"below a taskbar at the top", {50, 0, 400, 300}, {0, 40, 1000, 760}, least, {50, 40, 400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeptOnScreen(c.window, c.least, c.work), c.kept);
    }
}

}  // namespace
