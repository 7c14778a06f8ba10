#include "ui/qt/path_label.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "app/row_look.h"
#include "controls/shorten.h"
#include "ui/qt/control_views.h"

QString ShortenToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    const Text shortened = ShortenPath(FromQString(text), [&](const Text& candidate) {
        return metrics.horizontalAdvance(ToQString(candidate)) <= width;
    });
    return ToQString(shortened);
}

PathLabel::PathLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

QString PathLabel::ShownText() const { return ShortenToWidth(text(), fontMetrics(), contentsRect().width()); }

void PathLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), ShownText(),
                          foregroundRole());
}

bool PathLabel::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QLabel::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const Text tip = StatusTooltip(FromQString(text()), FromQString(ShownText()));
    if (!tip.empty()) {
        QToolTip::showText(help->globalPos(), ToQString(tip), this);
    } else {
        QToolTip::hideText();
    }
    return true;
}
