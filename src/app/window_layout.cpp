#include "app/window_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

constexpr const auto& kNotes = kNoteBoxes;

int WidestNote(const LayoutBoxes& boxes) {
    int widest = 0;
    for (const std::size_t note : kNotes) widest = std::max(widest, boxes[note].width);
    return widest;
}

// a * b / c rounded half away from zero, in 64 bits.
int MulDiv(int a, int b, int c) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

LayoutBox ScaledBox(const LayoutBox& box, int from, int to) {
    const int left = MulDiv(box.x, to, from);
    const int top = MulDiv(box.y, to, from);
    return {left, top, MulDiv(box.Right(), to, from) - left, MulDiv(box.Bottom(), to, from) - top};
}

}  // namespace

LayoutBoxes LayOut(const DialogTemplateLayout& layout, LayoutSize client, const TextHeight& textHeight) {
    const LayoutBoxes& t = layout.boxes;
    const int dw = client.width - layout.client.width;
    const int dh = client.height - layout.client.height;
    LayoutBoxes boxes = t;

    // Corners and the width.
    boxes[kCloseBox].x += dw;
    boxes[kCloseBox].y += dh;
    boxes[kStartBox].y += dh;
    boxes[kElapsedBox].x += dw;
    boxes[kBarBox].width = std::max(0, t[kBarBox].width + dw);
    boxes[kStatusBox].width = std::clamp(boxes[kElapsedBox].x - t[kStatusBox].x, 0, t[kStatusBox].width);

    // The notes: as wide as the template has them, or up to Close's gap from it.
    int notesRight = 0;
    for (const std::size_t note : kNotes) notesRight = std::max(notesRight, t[note].Right());
    const int closeGap = t[kCloseBox].x - notesRight;
    const int right = boxes[kCloseBox].x - closeGap;
    // From the bottom up, with the template's gaps between them.
    int bottom = t[kNoteBox].Bottom() + dh;
    for (std::size_t i = std::size(kNotes); i-- > 0;) {
        const std::size_t note = kNotes[i];
        LayoutBox& box = boxes[note];
        box.width = std::clamp(right - t[note].x, 0, t[note].width);
        box.height = box.width < t[note].width ? std::max(t[note].height, textHeight(static_cast<int>(note), box.width))
                                               : t[note].height;
        box.y = bottom - box.height;
        if (i > 0) bottom = box.y - (t[note].y - t[kNotes[i - 1]].Bottom());
    }

    // The list takes what is left above the buttons and notes.
    const auto topOfBottom = [](const LayoutBoxes& b) {
        return std::min({b[kCloseBox].y, b[kStartBox].y, b[kHintBox].y});
    };
    const int gap = topOfBottom(t) - t[kListBox].Bottom();
    boxes[kListBox].width = std::max(0, t[kListBox].width + dw);
    boxes[kListBox].height = std::max(0, topOfBottom(boxes) - gap - t[kListBox].y);
    return boxes;
}

LayoutSize MinimumClientSize(const DialogTemplateLayout& layout, const TextHeight& textHeight) {
    const int widest = WidestNote(layout.boxes);
    LayoutSize least{layout.client.width - (widest - widest / 2), layout.client.height};
    const int listLeast = layout.boxes[kListBox].height / 4;
    const LayoutBoxes boxes = LayOut(layout, least, textHeight);
    least.height += listLeast - boxes[kListBox].height;
    return least;
}

LayoutSize SmallestClientSize(const DialogTemplateLayout& layout, LayoutSize room, const TextHeight& textHeight) {
    const LayoutSize least = MinimumClientSize(layout, textHeight);
    return {std::min(least.width, room.width), std::min(least.height, room.height)};
}

LayoutSize OpeningClientSize(const DialogTemplateLayout& layout, LayoutSize room, const TextHeight& textHeight) {
    const LayoutSize smallest = SmallestClientSize(layout, room, textHeight);
    return {std::max(std::min(layout.client.width, room.width), smallest.width),
            std::max(std::min(layout.client.height, room.height), smallest.height)};
}

DialogTemplateLayout ScaledLayout(const DialogTemplateLayout& layout, int fromDpi, int toDpi) {
    if (fromDpi <= 0 || toDpi <= 0) return layout;
    DialogTemplateLayout scaled;
    scaled.client = {MulDiv(layout.client.width, toDpi, fromDpi), MulDiv(layout.client.height, toDpi, fromDpi)};
    for (std::size_t i = 0; i < layout.boxes.size(); ++i) scaled.boxes[i] = ScaledBox(layout.boxes[i], fromDpi, toDpi);
    return scaled;
}

LayoutBox KeptOnScreen(LayoutBox window, LayoutSize least, LayoutBox work) {
    window.width = std::min(std::max(window.width, least.width), work.width);
    window.height = std::min(std::max(window.height, least.height), work.height);
    window.x = std::clamp(window.x, work.x, work.Right() - window.width);
    window.y = std::clamp(window.y, work.y, work.Bottom() - window.height);
    return window;
}
