#include "taglist.h"

#include "platform/textcodec.h"

#include <QFile>

const QStringList &tagListLines()
{
    static const QStringList lines = [] {
        QFile f(QStringLiteral(":/customscreen/taglist.txt"));
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        // One LF-ended line each, empty lines and trailing blanks kept.
        QString text = fromWindows1252(f.readAll());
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
    const qsizetype end = line.indexOf(QLatin1Char('%'), 1);
    return end < 0 ? QString() : line.left(end + 1);
}
