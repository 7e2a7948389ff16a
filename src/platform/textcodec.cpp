#include "platform/textcodec.h"

#include <cstring>

namespace {
// 0x80..0x9F; the five undefined places map through to the C1 controls.
const char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QString fromWindows1252(const QByteArray &bytes)
{
    // Latin-1 agrees with the code page everywhere but 0x80..0x9F, and Qt
    // widens Latin-1 with vector instructions: a record of a thousand bytes
    // arrives several times a second, so only those 32 places are mended.
    QString out = QString::fromLatin1(bytes);
    const char *s = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Eight bytes at a time: bit 7 of a byte in the mask is set when the
    // byte is 100xxxxx, that is 0x80..0x9F.
    for (; i + 8 <= n; i += 8) {
        quint64 x;
        std::memcpy(&x, s + i, sizeof x);
        if ((x & ~(x << 1) & ~(x << 2) & 0x8080808080808080ULL) != 0)
            break;
    }
    if (i == n)
        return out;
    QChar *d = out.data();
    for (; i < n; ++i) {
        const uchar b = uchar(s[i]);
        if (b >= 0x80 && b < 0xA0)
            d[i] = QChar(high[b - 0x80]);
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
