#include "fonttext.h"

#include "platform/numbers.h"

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

void StrToFont(const QString &text, FontDescription &scratch)
{
    if (text.isEmpty())
        return;
    QString rest = text;
    scratch.colour = strToInt(nextToken(blank, rest));
    scratch.height = strToInt(nextToken(blank, rest));
    scratch.setName(nextToken(blank, rest));

    // Face names hold blanks, so the name runs on until a one-digit word,
    // the pitch, turns up; four words at most.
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
    scratch.pixelsPerInch = strToInt(nextToken(blank, rest));
    scratch.setSize(strToInt(nextToken(blank, rest)));
    scratch.bold = letterIsYes(rest, 0);
    scratch.italic = letterIsYes(rest, 1);
    scratch.underline = letterIsYes(rest, 2);
    scratch.strikeOut = letterIsYes(rest, 3);
}
