#include "customscreen/fonttext.h"

#include "platform/apperror.h"
#include "platform/numbers.h"

#include <QStringList>

namespace {
const QString blank = QStringLiteral(" ");

bool isOneDigit(const QString &t)
{
    return t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9');
}

bool letterIsYes(const QString &letters, int index)
{
    return index < letters.size() && letters.at(index) == QLatin1Char('y');
}
} // namespace

QString nextToken(const QString &separator, QString &text)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 0) {
        QString all;
        all.swap(text);
        return all;
    }
    const QString token = text.left(at);
    text.remove(0, at + separator.size());
    return token;
}

void appendYN(bool flag, QString &text)
{
    text += flag ? QLatin1Char('y') : QLatin1Char('n');
}

QString FontToStr(const FontDescription &font)
{
    QString s = QString::number(font.colour) + blank + QString::number(font.height) + blank + font.name + blank
                + QString::number(font.pitch) + blank + QString::number(font.pixelsPerInch) + blank
                + QString::number(font.size()) + blank;
    appendYN(font.bold, s);
    appendYN(font.italic, s);
    appendYN(font.underline, s);
    appendYN(font.strikeOut, s);
    return s;
}

namespace {
// Pixels per inch divide every size conversion: 0 or less is no resolution.
int pixelsPerInchOf(const QString &token)
{
    const int ppi = strToInt(token);
    if (ppi <= 0)
        throw AppError(QStringLiteral("'%1' is not a valid pixels-per-inch value").arg(token));
    return ppi;
}

void setStyles(const QString &letters, FontDescription &scratch)
{
    scratch.bold = letterIsYes(letters, 0);
    scratch.italic = letterIsYes(letters, 1);
    scratch.underline = letterIsYes(letters, 2);
    scratch.strikeOut = letterIsYes(letters, 3);
}

// A text too short to hold every field: read from the left, one word of the
// name after the other, stopping at the first one-digit word.
void decodeFromLeft(QString rest, FontDescription &scratch)
{
    scratch.colour = strToInt(nextToken(blank, rest));
    scratch.height = strToInt(nextToken(blank, rest));
    scratch.setName(nextToken(blank, rest));

    QString t = nextToken(blank, rest);
    for (int joined = 0; joined < 3 && !isOneDigit(t); ++joined) {
        // A text that ends inside the name adds no trailing blanks to it.
        if (t.isEmpty() && rest.isEmpty())
            break;
        scratch.setName(scratch.name + blank + t);
        t = nextToken(blank, rest);
    }

    int pitch = 0;
    if (!tryStrToInt(t, pitch))
        return;
    scratch.pitch = pitch;
    scratch.pixelsPerInch = pixelsPerInchOf(nextToken(blank, rest));
    scratch.setSize(strToInt(nextToken(blank, rest)));
    setStyles(rest, scratch);
}
} // namespace

void StrToFont(const QString &text, FontDescription &scratch)
{
    if (text.isEmpty())
        return;
    const QStringList fields = text.split(blank);
    const qsizetype n = fields.size();
    int pitch = 0;
    // Too short to hold every field, or no pitch where it belongs (a text
    // that ends inside a long name): the name is read word by word.
    if (n < 7 || !tryStrToInt(fields[n - 4], pitch)) {
        decodeFromLeft(text, scratch);
        return;
    }
    // Every field but the name has a fixed place, so the name is whatever
    // lies between the height and the last four fields: names with a digit
    // word or five words come back whole.
    scratch.colour = strToInt(fields[0]);
    scratch.height = strToInt(fields[1]);
    scratch.setName(fields.mid(2, n - 6).join(blank));
    scratch.pitch = pitch;
    scratch.pixelsPerInch = pixelsPerInchOf(fields[n - 3]);
    scratch.setSize(strToInt(fields[n - 2]));
    setStyles(fields[n - 1], scratch);
}
