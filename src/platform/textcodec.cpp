/*
 * Converts between Windows-1252 bytes and QString. The code page is read as Latin-1 except for the
 * 32 bytes 0x80..0x9F, whose characters come from the high table. The same table feeds the
 * 256-entry windows1252Chars array, which is built once for readers that decode a text piece by
 * piece.
 */
#include "platform/textcodec.h"

namespace {
// 0x80..0x9F; the five undefined places map through to the C1 controls.
const char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Evaluated once: windows1252Chars takes its value from this table at start-up.
constexpr std::array<char16_t, 256> allChars()
{
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b);
    return t;
}
} // namespace

const std::array<char16_t, 256> windows1252Chars = allChars();

QString fromWindows1252(const QByteArray &bytes)
{
    // Latin-1 agrees with the code page everywhere but 0x80..0x9F.
    QString out = QString::fromLatin1(bytes);
    // fromLatin1 gives one QChar per byte, so the character at i is still byte i's value.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        if (c >= 0x80 && c < 0xA0)
            out[i] = QChar(high[c - 0x80]);
    }
    return out;
}

QByteArray toWindows1252(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        char b = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = char(c);
        } else {
            // A linear search of the 32 entries. A character found in none keeps '?'.
            for (int k = 0; k < 32; ++k) {
                if (high[k] == c) {
                    b = char(0x80 + k);
                    break;
                }
            }
        }
        out[i] = b;
    }
    return out;
}
