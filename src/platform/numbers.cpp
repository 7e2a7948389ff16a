#include "platform/numbers.h"

#include "platform/apperror.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A number is ASCII, and std::from_chars reads char: the characters are
// narrowed into a buffer on the stack, or on the heap for the odd field of
// thousands of digits. Anything outside ASCII cannot belong to a number, so
// it fails here.
class Narrowed
{
public:
    explicit Narrowed(QStringView text)
    {
        const qsizetype n = text.size();
        char *d = m_small;
        if (n > qsizetype(sizeof m_small)) {
            m_large = std::make_unique<char[]>(size_t(n));
            d = m_large.get();
        }
        const char16_t *s = text.utf16();
        char16_t any = 0;
        for (qsizetype i = 0; i < n; ++i) {
            any |= s[i];
            d[i] = char(s[i]);
        }
        m_ok = any < 0x80;
        m_begin = d;
        m_end = d + n;
    }
    bool ok() const { return m_ok; }
    const char *begin() const { return m_begin; }
    const char *end() const { return m_end; }

private:
    char m_small[64];
    std::unique_ptr<char[]> m_large;
    const char *m_begin = nullptr;
    const char *m_end = nullptr;
    bool m_ok = false;
};

} // namespace

bool tryStrToInt(QStringView text, int &out)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // from_chars would take a second sign or skip nothing; the first
    // character after the sign must already be a digit.
    if (i >= n || !isDigit(text[i].unicode()))
        return false;
    const Narrowed digits(text.sliced(i));
    if (!digits.ok())
        return false;
    quint32 magnitude = 0;
    const auto [end, ec] = std::from_chars(digits.begin(), digits.end(), magnitude, 10);
    if (ec != std::errc() || end != digits.end())
        return false;
    const quint32 limit = quint32(std::numeric_limits<int>::max()) + (negative ? 1u : 0u);
    if (magnitude > limit)
        return false;
    out = negative ? int(-qint64(magnitude)) : int(magnitude);
    return true;
}

int strToInt(QStringView text)
{
    int v = 0;
    if (!tryStrToInt(text, v))
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

bool tryStrToFloat(QStringView text, double &target)
{
    // Blanks around the number are allowed, nothing else: a tab or a line
    // break belongs to the field and makes it no number.
    qsizetype a = 0;
    qsizetype b = text.size();
    while (a < b && text[a] == u' ')
        ++a;
    while (b > a && text[b - 1] == u' ')
        --b;
    bool negative = false;
    if (a < b && (text[a] == u'-' || text[a] == u'+')) {
        negative = text[a] == u'-';
        ++a;
    }
    // A digit or the point must follow: from_chars would also read "inf",
    // "nan" and a second sign.
    if (a >= b || !(isDigit(text[a].unicode()) || text[a] == u'.'))
        return false;
    const Narrowed number(text.sliced(a, b - a));
    if (!number.ok())
        return false;
    double v = 0;
    // Fixed or scientific, never hexadecimal; "." whatever the locale.
    const auto [end, ec] = std::from_chars(number.begin(), number.end(), v, std::chars_format::general);
    if (ec != std::errc() || end != number.end() || !std::isfinite(v))
        return false;
    target = negative ? -v : v;
    return true;
}

qint64 roundHalfEven(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    // rint follows the current rounding mode, which is to-nearest-even by default.
    return qint64(std::rint(v));
}

int leadingInt(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 v = 0;
    for (; i < n; ++i) {
        const ushort c = text.at(i).unicode();
        if (c < '0' || c > '9')
            break;
        v = std::min<qint64>(v * 10 + (c - '0'), qint64(std::numeric_limits<int>::max()) + 1);
    }
    v = negative ? -v : v;
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
