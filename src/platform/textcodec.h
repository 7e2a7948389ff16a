#pragma once

#include <QByteArray>
#include <QString>

// Settings, record, answer, strike and page files are single-byte
// Windows-1252 text, as the station program writes them.
QString fromWindows1252(const QByteArray &bytes);
// Characters outside the code page become "?".
QByteArray toWindows1252(const QString &text);
