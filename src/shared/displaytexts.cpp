#include "shared/displaytexts.h"

#include "platform/numbers.h"

#include <QLocale>
#include <cmath>

QString fixedText(double x, int decimals)
{
    return QLocale::c().toString(x, 'f', decimals).rightJustified(2, QLatin1Char(' '));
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
