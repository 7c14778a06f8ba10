#pragma once
// Drawing long paths in narrow widgets: the middle of the folders gives way so
// the file's name and what follows it stay visible (controls/shorten.h).

#include <QLabel>
#include <QString>

class QFontMetrics;

// `text` as it fits in `width` pixels of `metrics`' font.
QString ShortenToWidth(const QString& text, const QFontMetrics& metrics, int width);

// A label that keeps its full text (what text() and a screen reader give) and
// draws it shortened when it does not fit; its tooltip then shows all of it.
class PathLabel final : public QLabel {
    Q_OBJECT

public:
    PathLabel(const QString& text, QWidget* parent);

    // The text as drawn at the label's present width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
