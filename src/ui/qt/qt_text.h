#pragma once
// Path bytes and label texts (Text, the platform's encoding) as Qt strings.

#include <QString>

#include "text/text.h"

QString ToQString(const Text& text);
Text FromQString(const QString& text);
