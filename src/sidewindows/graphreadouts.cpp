/*
 * Turns a value read back from a chart into the text of a cursor readout. graphNumber is the one
 * formatter every unit function goes through, so a value that is not a number reads "---" in each
 * readout. The unit functions only pick the number of decimals and the suffix. graphHourText maps
 * a chart time index back to the hour stored for that minute.
 */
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

QString graphBaroText(double v, BaroUnit unit)
{
    // Hpa leaves the switch and shares the final return, so an unlisted unit value also reads in
    // hPa.
    switch (unit) {
    case BaroUnit::Inches:
        return graphNumber(v, 3) + QStringLiteral(" in.");
    case BaroUnit::Kpa:
        // The value arrives in hPa, so kPa is the only unit converted here.
        return graphNumber(kpaFromHpa(v), 1) + QStringLiteral(" kPa");
    case BaroUnit::Mb:
        return graphNumber(v, 1) + QStringLiteral(" mb");
    case BaroUnit::Hpa:
        break;
    }
    return graphNumber(v, 1) + QStringLiteral(" hPa");
}

QString graphWindText(double v, WindUnit unit)
{
    // Knots show as whole numbers; every other wind unit gets one decimal.
    const QString number = graphNumber(v, unit == WindUnit::Knots ? 0 : 1);
    switch (unit) {
    case WindUnit::Mph:
        return number + QStringLiteral(" mph");
    case WindUnit::Kmh:
        return number + QStringLiteral(" kmh");
    case WindUnit::Ms:
        return number + QStringLiteral(" m/s");
    case WindUnit::Beaufort:
        return number + QStringLiteral(" Bft");
    case WindUnit::Knots:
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
    // Written as a negation so that a NaN index is rejected as well.
    if (!(t > 0 && t <= newestMinute))
        return std::nullopt;
    // Rounding is half to even: t = 2.5 reads the hour at index 2, t = 3.5 the one at index 4.
    const qint64 at = std::min<qint64>(roundHalfEven(t), newestMinute);
    return QString::number(data.hour[size_t(at)]);
}
