#include "sidewindows/graphreadouts.h"

#include "shared/displaytexts.h"
#include "platform/numbers.h"

#include <cmath>

QString graphNumber(double v, int decimals)
{
    if (!std::isfinite(v))
        return QStringLiteral("---");
    return fixedText(v, decimals);
}

QString graphBaroText(double v, GraphBaroUnit unit)
{
    switch (unit) {
    case GraphBaroUnit::Inches:
        return graphNumber(v, 3) + QStringLiteral(" in.");
    case GraphBaroUnit::Kpa:
        return graphNumber(v / 10, 1) + QStringLiteral(" kPa");
    case GraphBaroUnit::Mb:
        return graphNumber(v, 1) + QStringLiteral(" mb");
    case GraphBaroUnit::Hpa:
        break;
    }
    return graphNumber(v, 1) + QStringLiteral(" hPa");
}

QString graphWindText(double v, GraphWindUnit unit)
{
    const QString number = graphNumber(v, unit == GraphWindUnit::Knots ? 0 : 1);
    switch (unit) {
    case GraphWindUnit::Mph:
        return number + QStringLiteral(" mph");
    case GraphWindUnit::Kmh:
        return number + QStringLiteral(" kmh");
    case GraphWindUnit::Ms:
        return number + QStringLiteral(" m/s");
    case GraphWindUnit::Beaufort:
        return number + QStringLiteral(" Bft");
    case GraphWindUnit::Knots:
        break;
    }
    return number + QStringLiteral(" kts");
}

QString graphTempText(double v, bool fahrenheit)
{
    return graphNumber(v, 1) + (fahrenheit ? QStringLiteral(" °F") : QStringLiteral(" °C"));
}

QString graphRainText(double v, bool inches)
{
    return inches ? graphNumber(v, 2) + QStringLiteral(" in.") : graphNumber(v, 1) + QStringLiteral(" mm");
}

QString graphChillCaption(double v, bool celsius)
{
    return v >= (celsius ? 20 : 68) ? QStringLiteral("Heat") : QStringLiteral("Windchill");
}

std::optional<QString> graphHourText(const THistoryRecord &data, double t)
{
    if (!(t > 0 && t <= newestMinute))
        return std::nullopt;
    const qint64 at = std::min<qint64>(roundHalfEven(t), newestMinute);
    return QString::number(data.hour[size_t(at)]);
}
