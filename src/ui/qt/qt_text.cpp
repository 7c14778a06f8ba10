#include "ui/qt/qt_text.h"

#include <QByteArray>
#include <QFile>

// The Qt window is the POSIX front-end: paths are bytes, UTF-8 by convention.
static_assert(sizeof(Text::value_type) == 1, "the Qt window expects byte paths");

QString ToQString(const Text& text) {
    return QFile::decodeName(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

Text FromQString(const QString& text) {
    const QByteArray bytes = QFile::encodeName(text);
    return Text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
