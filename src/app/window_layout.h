#pragma once
// The window's size and its controls' places, decided once for both toolkits.
// At the template's own size every control stands exactly where dialog
// template 102 puts it. The window never opens larger than the screen's
// room for it and may be resized: the list takes the room the window gains
// or loses, the buttons and the elapsed label keep to their corners, the bar
// to the width, and the three notes beside the buttons wrap onto more lines
// where they get narrower (as large text makes them), so every button and
// label stays in the window.
//
// Sizes are in the toolkit's pixels; the toolkit gives the template's boxes
// at the dialog font (MapDialogRect) and measures wrapped text.

#include <array>
#include <cstddef>
#include <functional>

struct LayoutBox {
    int x = 0, y = 0, width = 0, height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    friend bool operator==(const LayoutBox&, const LayoutBox&) = default;
};

struct LayoutSize {
    int width = 0, height = 0;
    friend bool operator==(const LayoutSize&, const LayoutSize&) = default;
};

// The template's nine controls in its order, which is also the tab order:
// Close, the list, Start, the hint, the name rule, the bar, the status line,
// the whole-file note, the elapsed label.
inline constexpr int kLayoutControls = 9;
using LayoutBoxes = std::array<LayoutBox, kLayoutControls>;
enum LayoutControl : int {
    kCloseBox,
    kListBox,
    kStartBox,
    kHintBox,
    kRuleBox,
    kBarBox,
    kStatusBox,
    kNoteBox,
    kElapsedBox
};
// The three notes that wrap, top to bottom; indices into LayoutBoxes.
inline constexpr std::array<std::size_t, 3> kNoteBoxes{kHintBox, kRuleBox, kNoteBox};

// The height control `control`'s text needs when it is `width` wide, wrapped
// at words (the three notes only).
using TextHeight = std::function<int(int control, int width)>;

struct DialogTemplateLayout {
    LayoutSize client;  // the template's client area
    LayoutBoxes boxes;  // where the template puts its controls
};

// Where the controls go in a client area of `client`.
LayoutBoxes LayOut(const DialogTemplateLayout& layout, LayoutSize client, const TextHeight& textHeight);

// The smallest client area that keeps every control whole: the notes at half
// their width at least, the list a quarter of its height.
LayoutSize MinimumClientSize(const DialogTemplateLayout& layout, const TextHeight& textHeight);

// The client area the window opens with, given the room the screen leaves for
// one (its work area less the window's frame): the template's, cut down to
// that room where the screen is smaller, but not below the smallest size.
LayoutSize OpeningClientSize(const DialogTemplateLayout& layout, LayoutSize room, const TextHeight& textHeight);

// The least size the user may make the window: the minimum above, but never
// more than the screen's room.
LayoutSize SmallestClientSize(const DialogTemplateLayout& layout, LayoutSize room, const TextHeight& textHeight);

// The template's places at another DPI (a monitor's, as the window moves onto
// it): each edge scaled and rounded on its own, as MulDiv does, so controls
// that touch at one DPI touch at the other. Always scaled from the same
// layout, so moving back and forth does not drift.
DialogTemplateLayout ScaledLayout(const DialogTemplateLayout& layout, int fromDpi, int toDpi);

// A window's box on a screen whose work area is `work`: at least `least` where
// the work area has room for it, no larger than the work area, and moved the
// least it takes to lie wholly inside it.
LayoutBox KeptOnScreen(LayoutBox window, LayoutSize least, LayoutBox work);
