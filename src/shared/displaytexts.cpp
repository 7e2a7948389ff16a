/*
 * Formats numbers and compass points with the C locale's digits and point, so the texts never
 * follow the desktop's locale.
 */
#include "shared/displaytexts.h"

#include "platform/numbers.h"

#include <QLocale>
#include <cmath>

QString fixedText(double x, int decimals)
{
    QString s = QLocale::c().toString(x, 'f', decimals);
    // -0.04 at one decimal is written "0.0", as the thermometer and the
    // trends write it: a minus before nothing but zeros reads as frost.
    if (s.startsWith(u'-')) {
        // Only zeros and the point after the minus count as nothing. -0.04 at one decimal gives
        // "-0.0", which becomes "0.0", while "-0.1" keeps its sign.
        bool zero = true;
        for (qsizetype i = 1; i < s.size() && zero; ++i)
            zero = s.at(i) == u'0' || s.at(i) == u'.';
        if (zero)
            s.remove(0, 1);
    }
    return s.rightJustified(2, QLatin1Char(' '));
}

QString intText(qint64 n)
{
    return QString::number(n);
}

qint64 compassIndex(double degrees)
{
    return roundHalfEven(degrees / 22.5);
}

QString compassText(double degrees)
{
    static const char *const points[17] = {"  N", "NNE", " NE", "ENE", "  E", "ESE", " SE", "SSE", "  S",
                                           "SSW", " SW", "WSW", "  W", "WNW", " NW", "NNW", "  N"};
    const qint64 i = compassIndex(degrees);
    if (i < 0 || i > 16)
        return QStringLiteral("???");
    return QLatin1String(points[i]);
}

QString windUnitText(WindUnit unit)
{
    switch (unit) {
    case WindUnit::Mph:
        return QStringLiteral("mph");
    case WindUnit::Kmh:
        return QStringLiteral("kmh");
    case WindUnit::Ms:
        return QStringLiteral("m/s");
    default:
        return QStringLiteral("kts");
    }
}
