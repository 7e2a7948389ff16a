/*
 * Serves the tag picker from the list resource: the lines are read once and cached, tagFromLine
 * cuts a line's leading tag, and lineForTypedText maps typed text to a line index.
 */
#include "customscreen/taglist.h"

#include "platform/textcodec.h"

#include <QFile>

const QStringList &tagListLines()
{
    // The list is built on the first call only; if the resource fails to open, the list stays
    // empty for the rest of the run.
    static const QStringList lines = [] {
        QFile f(QStringLiteral(":/customscreen/taglist.txt"));
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        // One LF-ended line each, empty lines and trailing blanks kept.
        QString text = fromWindows1252(f.readAll());
        // Without this chop, a final newline would split off an extra empty last line.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        out = text.split(QLatin1Char('\n'));
        return out;
    }();
    return lines;
}

QString tagFromLine(const QString &line)
{
    if (line.size() < 2)
        return QString();
    // For "%temp% air", the search starts at index 1 and finds "%" at 5, so the tag is "%temp%".
    const qsizetype end = line.indexOf(QLatin1Char('%'), 1);
    return end < 0 ? QString() : line.left(end + 1);
}

int lineForTypedText(const QStringList &lines, const QString &typed, int from)
{
    const qsizetype count = lines.size();
    if (typed.isEmpty() || count == 0)
        return -1;
    from = int(qBound(qsizetype(0), qsizetype(from), count - 1));
    const QString withPercent = typed.startsWith(QLatin1Char('%')) ? typed : QLatin1Char('%') + typed;
    for (int pass = 0; pass < 2; ++pass)
        for (qsizetype k = 0; k < count; ++k) {
            // The search starts at `from`, which has been clamped into the list, and wraps past
            // the end. For example, with 10 lines and from = 8, it checks 8, 9, 0, 1 and so on.
            const qsizetype i = (from + k) % count;
            const QString &line = lines.at(i);
            const bool hit = pass == 0
                                 ? !tagFromLine(line).isEmpty() && line.startsWith(withPercent, Qt::CaseInsensitive)
                                 : line.startsWith(typed, Qt::CaseInsensitive);
            if (hit)
                return int(i);
        }
    return -1;
}
