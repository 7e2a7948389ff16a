/*
 * Strips the zone field from a locale time format. The format is cut into tokens that keep quoted
 * text whole, so letters inside quotes are never taken as fields. Each run of 't' is then removed
 * together with every adjacent single-character separator on either side, and the remaining tokens
 * are joined back unchanged.
 */
#include "customscreen/clocktext.h"

#include <QList>

namespace {
// One piece of the format; joining every token's text in order gives the format back, quotes
// included.
struct Token
{
    QString text;
    // An unquoted run of one field letter ("HH", "t").
    bool field = false;
};

bool isFieldLetter(QChar c)
{
    // Only ASCII letters start fields; any other letter is kept as literal text.
    return c.isLetter() && c.unicode() < 128;
}

// What may set a zone off from the rest, and goes with it.
bool isZoneSeparator(const Token &t)
{
    if (t.field || t.text.size() != 1)
        return false;
    const QChar c = t.text.at(0);
    return c.isSpace() || QStringLiteral("()[],\uFF08\uFF09\uFF0C").contains(c);
}

// Fields, quoted runs (quotes kept) and single other characters.
QList<Token> tokenize(const QString &format)
{
    QList<Token> tokens;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            qsizetype end = i + 1;
            while (end < format.size()) {
                if (format.at(end) == QLatin1Char('\'')) {
                    // '' inside quotes is a quote character.
                    if (end + 1 < format.size() && format.at(end + 1) == QLatin1Char('\'')) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // An unclosed quote runs to the end of the format; a closed one includes its closing
            // quote.
            end = qMin(end + 1, format.size());
            tokens.append({format.mid(i, end - i), false});
            i = end;
        } else if (isFieldLetter(c)) {
            qsizetype end = i + 1;
            while (end < format.size() && format.at(end) == c)
                ++end;
            tokens.append({format.mid(i, end - i), true});
            i = end;
        } else {
            tokens.append({QString(c), false});
            ++i;
        }
    }
    return tokens;
}
} // namespace

QString timeFormatWithoutZone(const QString &format)
{
    QList<Token> tokens = tokenize(format);
    for (qsizetype i = 0; i < tokens.size();) {
        const Token &t = tokens.at(i);
        if (!t.field || t.text.at(0) != QLatin1Char('t')) {
            ++i;
            continue;
        }
        qsizetype first = i;
        qsizetype last = i;
        bool blank = false;
        while (first > 0 && isZoneSeparator(tokens.at(first - 1))) {
            blank = blank || tokens.at(first - 1).text.at(0).isSpace();
            --first;
        }
        while (last + 1 < tokens.size() && isZoneSeparator(tokens.at(last + 1))) {
            blank = blank || tokens.at(last + 1).text.at(0).isSpace();
            ++last;
        }
        tokens.remove(first, last - first + 1);
        // A zone between two parts leaves one blank between them.
        if (first > 0 && first < tokens.size() && blank) {
            tokens.insert(first, {QStringLiteral(" "), false});
            ++first;
        }
        // Scanning resumes past any inserted blank, so a later zone field is found too.
        i = first;
    }
    QString result;
    for (const Token &t : tokens)
        result += t.text;
    return result;
}
