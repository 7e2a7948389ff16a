/*
 * Computes everything the history charts draw, apart from any widget. graphScales scans the shown
 * span once for scale limits. buildGraphRecords then walks the chart columns, maps each one to a
 * minute index (columnMinute) and a time index (columnTimeIndex), and derives dew point, chill or
 * humidex, the rolling wind direction and the mean speed. It converts each value to the ticked
 * units and shifts temperatures and pressure by the scale floors. One state runs across the
 * columns to place the time-strip labels, so columns must be visited in order.
 */
#include "sidewindows/historychart.h"

#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// The degrees per radian the station program's charts use.
constexpr double degreesPerRadian = 57.2958;

// Half to even, as the rest of the arithmetic rounds: 2.5 gives 2, 3.5 gives 4.
int roundInt(double v)
{
    return int(roundHalfEven(v));
}

bool within(double v, double lo, double hi)
{
    // False for NaN: a value that is not a number is out of every range.
    return v >= lo && v <= hi;
}

// A speed in knots in the unit, as the charts plot it: in Beaufort the force
// itself, by the charts' own table (the live dials keep knots: liveWindInUnit).
double chartWindInUnit(double knots, WindUnit unit)
{
    // The Beaufort table works in mph, so knots are converted before the lookup.
    if (unit == WindUnit::Beaufort)
        return graphBeaufort(mphFromKnots(knots));
    return liveWindInUnit(knots, unit);
}

} // namespace

double magnusDewPoint(double temperature, double humidity)
{
    // The negated test also sends NaN inputs to the fallback of 50.
    if (!(temperature > -60 && temperature < 60 && humidity > 0 && humidity < 110))
        return 50;
    // Magnus vapour pressure and its inverse: at T = 20 and RH = 50, e is about 11.66, ln e about
    // 2.456, which gives a dew point near 9.3.
    const double e = 6.112 * humidity / 100 * std::exp(17.62 * temperature / (243.12 + temperature));
    const double le = std::log(e);
    return (243.12 * le - 440.1) / (19.43 - le);
}

// Adds one vector per minute, with the compass direction turned into a math angle and the speed as
// its length, then reads the angle of the sum back as a bearing.
double plotrollingdirection(const std::array<double, 10> &rollDirection, const std::array<double, 10> &rollSpeed)
{
    double east = 0;
    double north = 0;
    for (size_t n = 0; n < 10; ++n) {
        const double d = rollDirection[n];
        const double w = rollSpeed[n] == 0 ? 1 : rollSpeed[n];
        const double a = (90 - d) / degreesPerRadian;
        // Exactly 180 and exactly 270 drop the component that should be zero, because the inexact
        // constant leaves a tiny residue in cos or sin.
        east += d == 180 ? 0 : w * std::cos(a);
        north += d == 270 ? 0 : w * std::sin(a);
    }
    const double r = std::sqrt(east * east + north * north);
    // Clamped because rounding can put the ratio just outside [-1, 1], where asin and acos return
    // NaN.
    const double uE = r != 0 ? std::clamp(east / r, -1.0, 1.0) : 0;
    const double uN = r != 0 ? std::clamp(north / r, -1.0, 1.0) : 0;
    const double A = std::asin(uN) * degreesPerRadian;
    const double B = std::acos(uE) * degreesPerRadian;
    double result;
    // Picks the quadrant: ten minutes at 90 give east > 0, north 0, so 90 - 0 = 90; ten at 270
    // give east < 0, north 0, so 270 + 0 = 270.
    if (east < 0 && north >= 0)
        result = 270 + A;
    else if (east < 0 && north < 0)
        result = 90 + B;
    else
        result = 90 - A;
    // A pure north sum gives 90 - 90 = 0, which is reported as 360.
    return result == 0 ? 360 : result;
}

// Counts the bounds the speed exceeds, 0 to 12: 10 mph passes 1, 3 and 7 but not 12, so force 3. A
// NaN speed gives 0.
int graphBeaufort(double mph)
{
    static constexpr double bounds[] = {1, 3, 7, 12, 18, 24, 31, 38, 46, 54, 63, 72};
    int force = 0;
    for (double b : bounds) {
        if (!(mph > b))
            return force;
        ++force;
    }
    return force;
}

// The North American wind chill index, which works in mph and Fahrenheit, so both inputs are
// converted in and the result back out.
double graphWindchill(double gustKnots, double temperature)
{
    const double v = std::pow(mphFromKnots(gustKnots), 0.16);
    const double t = fahrenheitFromCelsius(temperature);
    const double chill = 35.74 + 0.6215 * t - 35.75 * v + 0.4275 * t * v;
    return celsiusFromFahrenheit(chill);
}

// The humidex formula: the exponential term is the vapour pressure from the dew point, and half a
// degree is added per hPa above 10.
double graphHumidex(double temperature, double dewPoint)
{
    return temperature + 0.5555 * (6.11 * std::exp(5417.753 * (1 / 273.16 - 1 / (dewPoint + 273.16))) - 10);
}

// Spreads the span over the design width so that it ends at the newest minute, moved by the
// offset: span 1440 and k = 197 give 720 + newestMinute - 1440.
int columnMinute(int spanMinutes, int spanOffset, int k)
{
    return roundInt(double(spanMinutes) / chartDesignWidth * k) + newestMinute - spanMinutes + spanOffset;
}

// Three regimes: up to three days the index counts back from 4321, up to a week it covers 10080
// minutes from 0, beyond that 43200 minutes starting at 1440. Span 1440 and k = 197 give 720 +
// 2881 = 3601.
int columnTimeIndex(int spanMinutes, int spanOffset, int k)
{
    if (spanMinutes <= 4320)
        return roundInt(double(spanMinutes) / chartDesignWidth * k) + 4321 - spanMinutes + spanOffset;
    if (spanMinutes <= 10080)
        return roundInt(10080.0 / chartDesignWidth * k) + spanOffset;
    return roundInt(43200.0 / chartDesignWidth * k) + 1440 + spanOffset;
}

double graphFloorRounded(double floor, bool celsius)
{
    const bool rounds = celsius ? (floor < 0 && floor > -65) : (floor < 32 && floor > -35);
    // In Celsius -7 becomes -10 while 3 stays 3; in Fahrenheit 20 becomes 20 and 40 stays 40.
    return rounds ? 5 * std::floor(floor / 5) : floor;
}

GraphScales graphScales(const THistoryRecord &data, const TickedUnits &units, const GraphOptions &options)
{
    // The starting values are the least extent each scale gets; the scan only widens them. With no
    // valid barometer reading, pressTop starts at 0.
    double dewFloor = 0, gustTop = 25, rainTop = 30, tempTop = 40, pressFloor = 995, pressTop = 0;
    // A span longer than the history starts the scan at minute 0.
    const int first = std::clamp(newestMinute - options.spanMinutes, 0, newestMinute);
    for (int i = first; i <= newestMinute; ++i) {
        const double t = data.temperature[size_t(i)];
        const int rh = data.humidity[size_t(i)];
        // The dew floor starts at 0, so it never rises above 0, and only plausible readings can
        // lower it.
        if (rh >= 1 && rh <= 110 && t > -60 && t < 60)
            dewFloor = std::min(dewFloor, magnusDewPoint(t, rh));
        // Gusts of 150 and more are left out of the scan.
        if (data.gust[size_t(i)] < 150)
            gustTop = std::max(gustTop, double(data.gust[size_t(i)]));
        const double rain = data.rain[size_t(i)];
        if (std::isfinite(rain))
            rainTop = std::max(rainTop, rain);
        // NaN temperatures fail this test and are skipped.
        if (t < 60)
            tempTop = std::max(tempTop, t);
        const double b = data.barometer[size_t(i)];
        if (std::isfinite(b)) {
            if (b > 850)
                pressFloor = std::min(pressFloor, b);
            if (b < 1200)
                pressTop = std::max(pressTop, b);
        }
    }

    // Rounds the rain top up to the next hundred up to 400: 45 becomes 100, 250 becomes 300.
    // Between 400 and 1000 the top is left as it is, and anything above 1000 is capped.
    if (rainTop > 30 && rainTop < 100)
        rainTop = 100;
    else if (rainTop >= 100 && rainTop < 200)
        rainTop = 200;
    else if (rainTop >= 200 && rainTop < 300)
        rainTop = 300;
    else if (rainTop >= 300 && rainTop < 400)
        rainTop = 400;
    if (rainTop > 1000)
        rainTop = 1000;

    // 20 below the lowest reading and 5 above the highest, with at least 45 between them. The
    // floor starts at 995, so readings of 1005 to 1015 give 975 and 1020.
    pressFloor -= 20;
    pressTop += 5;
    if (pressFloor + 45 > pressTop)
        pressTop = pressFloor + 45;

    // The Beaufort scale always tops out at 14; other units convert the knots top.
    if (units.wind == WindUnit::Beaufort)
        gustTop = 14;
    else
        gustTop = chartWindInUnit(gustTop, units.wind);
    if (gustTop > 28 && gustTop < 30)
        gustTop = 30;

    if (options.useMaxTemp)
        tempTop = options.maxTemp;
    if (options.useMinTemp)
        dewFloor = options.minTemp;

    GraphScales s;
    double floor = dewFloor;
    if (units.celsius) {
        s.tempTop = tempTop;
    } else {
        floor = fahrenheitFromCelsius(floor);
        tempTop = fahrenheitFromCelsius(tempTop);
        // In Fahrenheit a floor under 15 fixes the top at floor + 80 and ignores the scanned
        // maximum.
        s.tempTop = floor < 15 ? floor + 80 : tempTop;
    }

    if (units.rainInches)
        rainTop = inchesFromMm(rainTop);
    if (units.baro == BaroUnit::Inches) {
        pressFloor = inchesFromHpa(pressFloor);
        pressTop = inchesFromHpa(pressTop);
    }

    // Rounded after any conversion, so the rule's bounds apply in the unit shown. A user minimum
    // then replaces the result.
    floor = graphFloorRounded(floor, units.celsius);
    if (options.useMinTemp)
        floor = units.celsius ? options.minTemp : fahrenheitFromCelsius(options.minTemp);

    s.tempFloor = floor;
    s.rainTop = rainTop;
    s.gustTop = gustTop;
    s.pressureFloor = pressFloor;
    s.pressureTop = pressTop;
    return s;
}

QString graphLabelText(int value)
{
    // Pads 0 to 9 with a leading zero: 7 becomes "07", 12 stays "12".
    return value < 10 && value >= 0 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

namespace {
// A line that reaches north from one side is drawn at that side's edge
// rather than leaping across the chart. The rolling mean of a steady wind
// from the north-west comes back 0.00006 degrees short, as 57.2958 is a
// little more than the degrees of a radian: ten minutes at 340 give
// 339.99994, which is at the bound all the same.
double keptAtNorthEdge(double direction, double previousRounded)
{
    // The slack lets 339.99994 count as 340.
    constexpr double slack = 0.001;
    if (previousRounded <= 20 && direction >= 340 - slack)
        return 1;
    if (previousRounded >= 340 && direction <= 20 + slack)
        return 359;
    return direction;
}
} // namespace

void buildGraphRecords(const THistoryRecord &data, const THistoryExtraRecord &extra, const TickedUnits &units,
                       const GraphOptions &options, GraphRecords &out)
{
    const int span = options.spanMinutes;
    const int offset = options.spanOffset;
    // The scales come first because the temperature and pressure shifts below depend on them.
    out.scales = graphScales(data, units, options);
    // Cleared on every call, so the output reflects only this span.
    out.bottom.clear();
    out.top.clear();
    out.direction.clear();
    out.labels.clear();
    out.chillCaption.clear();
    out.bottom.reserve(chartColumns);
    out.top.reserve(chartColumns);
    out.direction.reserve(chartColumns);

    const double tempShift = std::fabs(out.scales.tempFloor);
    const double pressShift = out.scales.pressureFloor;
    // For spans between one day and one week only every third label change is written; otherwise
    // every change is written.
    const int labelThreshold = span > 1440 && span < 10080 ? 2 : 0;
    // Spans over three days label columns by day, shorter ones by hour.
    const bool byDay = span > 4320;
    const double hot = units.celsius ? 20 : 68;

    int changes = 0;
    bool pending = false;
    float spike = 0;
    int previousLabel = 0;
    double previousDirection = 0;
    double previousOpposite = 0;

    for (int k = 1; k <= chartColumns; ++k) {
        const int i = columnMinute(span, offset, k);
        const int j = columnTimeIndex(span, offset, k);
        // Columns outside the history add no record, so the vectors can hold fewer than
        // chartColumns entries.
        if (i > newestMinute || i <= 0 || j == 0)
            continue;
        const size_t at = size_t(i);
        const double rawTemp = data.temperature[at];
        const int rh = data.humidity[at];

        // A humidity of 1 or less, or above 105, is treated as saturation: the dew point is taken
        // as the air temperature.
        double dew = (rh <= 1 || rh > 105) ? rawTemp : magnusDewPoint(rawTemp, rh);
        if (!within(dew, -100, 100))
            dew = 0;

        double chill = graphWindchill(data.gust[at], rawTemp);
        if (!within(chill, -100, 100))
            chill = std::isfinite(rawTemp) ? rawTemp : 0;
        // Set again on every column, so the caption after the loop is the one of the last column
        // drawn.
        out.chillCaption = QStringLiteral("Windchill");
        // Humidex is chosen on the raw Celsius temperature, before any conversion to Fahrenheit.
        if (std::isfinite(rawTemp) && rawTemp >= 20) {
            out.chillCaption = QStringLiteral("Humidex");
            chill = graphHumidex(rawTemp, dew);
        }

        const int label = byDay ? data.day[at] : data.hour[at];
        // A label change marks this column with a spike of label + 100. The next column clears the
        // spike and writes the text at its own x, 4 to the left.
        if (pending) {
            spike = 0;
            pending = false;
            const double x = span <= 4320 ? double(chartDesignWidth) / span * (j - (4320 - span))
                                          : double(chartDesignWidth) / span * j;
            out.labels.push_back({roundInt(x) - 4, graphLabelText(label)});
        } else if (label != previousLabel) {
            if (++changes > labelThreshold) {
                changes = 0;
                spike = float(label + 100);
                pending = true;
            }
        }
        previousLabel = label;

        double temperature = within(rawTemp, -100, 100) ? rawTemp : 0;
        double solar = 0;
        if (options.plotSolar) {
            solar = extra.solar[at];
            solar = std::isfinite(solar) ? std::min(solar, 1500.0) : 0;
        }
        // The time value is kept only for indexes 1 to 4320; other indexes give 0.
        const double t = (j > 0 && j <= 4320) ? j : 0;

        if (!units.celsius) {
            dew = fahrenheitFromCelsius(dew);
            temperature = fahrenheitFromCelsius(temperature);
            chill = fahrenheitFromCelsius(chill);
        }
        // Below the hot line the chill may not exceed the air temperature.
        if (chill >= temperature && chill < hot)
            chill = temperature;

        double rain = data.rain[at];
        // Written as a negation so NaN rain also becomes 0.
        if (!(rain <= 1000))
            rain = 0;
        if (units.rainInches)
            rain = inchesFromMm(rain);
        if (rain < 0)
            rain = 0;

        out.bottom.push_back({float(t), float(solar), float(rh), float(chill - tempShift), 0.0f,
                              float(dew - tempShift), float(temperature - tempShift), float(rain)});

        const double lastDirection = roundInt(previousDirection);
        double d = data.direction[at];
        // The rolling mean uses the ten minutes before this one, so it needs at least ten earlier
        // minutes.
        if (i > 10) {
            std::array<double, 10> dirs, speeds;
            for (size_t n = 0; n < 10; ++n) {
                dirs[n] = data.direction[at - 10 + n];
                speeds[n] = data.speed[at - 10 + n];
            }
            d = plotrollingdirection(dirs, speeds);
        }
        d = keptAtNorthEdge(d, lastDirection);
        const double lastOpposite = roundInt(previousOpposite);
        // Opposite bearing kept in 0 to 360: 270 gives 90, 90 gives 270.
        double o = d + 180;
        if (o > 360)
            o -= 360;
        if (o < 0)
            o += 360;
        o = keptAtNorthEdge(o, lastOpposite);
        previousDirection = d;
        previousOpposite = o;
        out.direction.push_back({spike, float(d), float(o), float(t), 0, 0, 0, 0});

        double mean = data.speed[at];
        // The mean speed covers eleven minutes, the ten before and this one, summed as integers.
        if (i > 10) {
            int sum = 0;
            for (size_t n = at - 10; n <= at; ++n)
                sum += data.speed[n];
            mean = sum / 11.0;
        }
        const double gust = chartWindInUnit(data.gust[at], units.wind);
        const double third = chartWindInUnit(data.speed3[at], units.wind);
        mean = chartWindInUnit(mean, units.wind);

        double pressure = data.barometer[at];
        if (units.baro == BaroUnit::Inches)
            pressure = inchesFromHpa(pressure);
        // A non-finite pressure, or one above 1200, is drawn as 1013.
        if (!std::isfinite(pressure) || pressure > 1200)
            pressure = 1013;
        out.top.push_back({spike, float(gust), float(mean), float(third), float(pressure - pressShift), float(t), 0, 0});
    }
}
