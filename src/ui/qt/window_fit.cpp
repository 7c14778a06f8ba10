#include "ui/qt/window_fit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <climits>

DialogTemplateLayout TemplateLayoutAt(DialogBaseUnits units) {
    DialogTemplateLayout layout;
    const QSize client = MapDialogSize(kTemplateSize, units);
    layout.client = {client.width(), client.height()};
    const auto controls = TemplateControls();
    for (std::size_t i = 0; i < layout.boxes.size() && i < controls.size(); ++i) {
        const TemplateControl& c = controls[i];
        const QRect r = MapDialogRect(QRect(c.x, c.y, c.cx, c.cy), units);
        layout.boxes[i] = {r.x(), r.y(), r.width(), r.height()};
    }
    return layout;
}

TextHeight NoteHeightsOf(const std::array<const QLabel*, kLayoutControls>& notes) {
    return [notes](int control, int width) {
        const QLabel* label = notes[static_cast<std::size_t>(control)];
        if (label == nullptr || width <= 0) return 0;
        const QFontMetrics metrics(label->font());
        return metrics.boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::TextWordWrap, label->text()).height();
    };
}

LayoutSize ClientRoomFor(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) return {INT_MAX / 2, INT_MAX / 2};
    const QSize available = screen->availableGeometry().size();
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    return {available.width() - frame.width(), available.height() - frame.height()};
}

QRect RectOf(const LayoutBox& box) { return QRect(box.x, box.y, box.width, box.height); }

QSize SizeOf(const LayoutSize& size) { return QSize(size.width, size.height); }
