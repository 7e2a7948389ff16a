#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// Settings, record, answer, strike and page files are single-byte
// Windows-1252 text, as the station program writes them.
QString fromWindows1252(const QByteArray &bytes);
// The characters of the code page's 256 bytes, for a reader that decodes
// only the part of a text it reads, as it reads it.
extern const std::array<char16_t, 256> windows1252Chars;
// Characters outside the code page become "?".
QByteArray toWindows1252(const QString &text);
