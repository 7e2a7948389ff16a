#include "shared/weatherrecord.h"

#include "platform/apperror.h"
#include "platform/numbers.h"
#include "platform/textcodec.h"
#include "shared/units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool fits16(qint64 v)
{
    return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
}

// Strict integer into a 16-bit value: a number that does not fit is as
// wrong as one that is not a number, and gets the same message.
qint16 strToInt16(QStringView text)
{
    const int v = strToInt(text);
    if (!fits16(v))
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return qint16(v);
}

// One allocation where toString().append() would take two.
QString joined(QStringView a, QStringView b)
{
    QString s(a.size() + b.size(), Qt::Uninitialized);
    std::copy(a.begin(), a.end(), s.begin());
    std::copy(b.begin(), b.end(), s.begin() + a.size());
    return s;
}

// Hour, minute and second shorter than two characters get one "0" in front.
void appendPadded(QString &out, QStringView text)
{
    if (text.size() < 2)
        out.append(QLatin1Char('0'));
    out.append(text);
}

const char *const monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

QString RecordFields::field(int i) const
{
    if (i < 0 || i >= m_count)
        return {};
    return m_text.mid(start(i), m_ends[i] - start(i));
}

QStringView RecordFields::view(int i) const
{
    if (i < 0 || i >= m_count)
        return {};
    return QStringView(m_text).mid(start(i), m_ends[i] - start(i));
}

bool RecordFields::isValid() const
{
    return m_count >= 6 && view(0) == u"12345";
}

RecordFields splitRecord(const QString &text)
{
    RecordFields f;
    // Characters past the limit are not looked at, as if the text ended there.
    const int n = int(std::min<qsizetype>(text.size(), RecordFields::maxLength));
    const auto *c = reinterpret_cast<const char16_t *>(text.constData());
    int count = 0;
    int end = n;
    for (int i = 0; i < n; ++i) {
        if (c[i] != u' ')
            continue;
        f.m_ends[count++] = quint16(i);
        // The blank that ends field 499 is the last one looked at.
        if (count == RecordFields::maxFields) {
            end = i;
            break;
        }
    }
    if (count < RecordFields::maxFields)
        f.m_ends[count++] = quint16(n);
    f.m_count = count;
    // A record of the usual size is shared, not copied.
    f.m_text = end == text.size() ? text : text.left(end);
    return f;
}

RecordFields splitRecord(const QByteArray &windows1252)
{
    RecordFields f;
    const int n = int(std::min<qsizetype>(windows1252.size(), RecordFields::maxLength));
    const auto *in = reinterpret_cast<const unsigned char *>(windows1252.data());
    f.m_text = QString(n, Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(f.m_text.data());
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char b = in[i];
        out[i] = windows1252Chars[b];
        if (b != ' ')
            continue;
        f.m_ends[count++] = quint16(i);
        if (count == RecordFields::maxFields) {
            f.m_count = count;
            f.m_text.truncate(i);
            return f;
        }
    }
    f.m_ends[count++] = quint16(n);
    f.m_count = count;
    return f;
}

void parseRecordValues(const RecordFields &f, LiveValues &live, RecordOutcome &out)
{
    out.valid = f.isValid();
    if (!out.valid)
        return;

    tryStrToFloat(f.view(4), live.liveTemp);

    const QStringView lightning = f.view(113);
    if (!lightning.isEmpty()) {
        out.lightningSeen = true;
        out.lightningNonZero = lightning != u"0";
        out.lightningText = joined(lightning, f.view(114));
    }

    const QStringView solar = f.view(34);
    if (!solar.isEmpty()) {
        out.solarSeen = true;
        out.solarText = joined(solar, u" %");
    }

    tryStrToFloat(f.view(1), live.liveAverageSpeed);
    tryStrToFloat(f.view(2), live.liveGustSpeed);

    double direction = 0;
    if (tryStrToFloat(f.view(3), direction)) {
        const qint64 rounded = roundHalfEven(direction);
        if (fits16(rounded))
            live.liveDirection = qint16(rounded);
    }
    // Values between -360 and 720 need one correction at most; anything
    // further out fits 16 bits either way.
    if (live.liveDirection > 360)
        live.liveDirection = qint16(live.liveDirection - 360);
    if (live.liveDirection < 0)
        live.liveDirection = qint16(live.liveDirection + 360);

    live.liveHumidity = strToInt16(f.view(5));

    tryStrToFloat(f.view(6), live.livePressure);
    tryStrToFloat(f.view(7), live.liveRainDay);
    tryStrToFloat(f.view(8), live.liveRainMonth);
    tryStrToFloat(f.view(9), live.liveRainYear);
    tryStrToFloat(f.view(10), live.liveRainRate);
    tryStrToFloat(f.view(12), live.liveIndoorTemp);

    live.liveIndoorHumidity = strToInt16(f.view(13));
    out.valuesDone = true;
}

void parseRecordExtras(const RecordFields &f, LiveValues &live, RecordOutcome &out)
{
    tryStrToFloat(f.view(71), live.liveMaxGust);
    tryStrToFloat(f.view(46), live.liveMaxTemp);
    tryStrToFloat(f.view(47), live.liveMinTemp);

    const QStringView hour = f.view(29);
    const QStringView minute = f.view(30);
    const QStringView second = f.view(31);
    const QStringView day = f.view(35);
    const QStringView monthText = f.view(36);
    out.stationName = f.field(32);

    // The month is checked first so the label is built in one piece; when it
    // is not an integer, the time alone is set before the error is raised.
    int month = 0;
    const bool withDate = !monthText.isEmpty() && tryStrToInt(monthText, month);
    QString time;
    time.reserve(hour.size() + minute.size() + second.size() + day.size() + 12);
    appendPadded(time, hour);
    time.append(QLatin1Char(':'));
    appendPadded(time, minute);
    time.append(QLatin1Char(':'));
    appendPadded(time, second);
    if (withDate) {
        time.append(QLatin1String("   ")).append(day);
        if (month >= 1 && month <= 12)
            time.append(QLatin1Char(' ')).append(QLatin1String(monthNames[month - 1]));
    }
    live.liveTimeText = time;
    out.timeText = std::move(time);
    out.timeDone = true;
    if (!monthText.isEmpty() && !withDate)
        strToInt(monthText); // raises with the field's text
}

double satVapourPressure(double t)
{
    return ((((((6.136821e-11 * t + 2.034081e-8) * t + 3.03124e-6) * t + 2.650648e-4) * t + 0.01428946) * t
             + 0.4436519)
                * t
            + 6.1078);
}

double satVapourSlope(double t)
{
    return (((((3.6820926e-10 * t + 1.0170405e-7) * t + 1.212496e-5) * t + 7.951944e-4) * t + 0.02857892) * t
            + 0.4436519);
}

double dewPoint(double t, double rh)
{
    if (!std::isfinite(t))
        return 0;
    if (std::isnan(rh))
        return t;
    // Unbounded, the iteration never ends where there is no root to find (a
    // humidity below 0 % mostly) and may crawl for humidities far above
    // 100 %. Humidities are not clamped: air above 100 % has a dew point above
    // its temperature, and wherever the iteration settles within the bound
    // that is the answer; the bound only decides where it does not.
    const double target = satVapourPressure(t) * (rh * 0.01);
    double x = t - 3;
    for (int i = 0; i < 100; ++i) {
        const double step = (satVapourPressure(x) - target) / satVapourSlope(x);
        if (!std::isfinite(step) || !std::isfinite(x - step))
            break;
        x -= step;
        if (std::abs(step) < 0.005)
            break;
    }
    return x;
}

double windchillC(double tempC, double averageKnots)
{
    if (!(averageKnots > 0))
        return tempC;
    const double v = std::pow(mphFromKnots(averageKnots), 0.16);
    const double tf = fahrenheitFromCelsius(tempC);
    const double wf = 35.74 + 0.6215 * tf - 35.75 * v + 0.4275 * tf * v;
    const double w = celsiusFromFahrenheit(wf);
    // Written so that a NaN also falls back to the temperature.
    return w <= tempC ? w : tempC;
}

double windchillDepression(double tempC, double w, bool fahrenheit)
{
    if (fahrenheit)
        return fahrenheitFromCelsius(tempC) - fahrenheitFromCelsius(w);
    return tempC - w;
}

double heatIndexF(double tempC, int humidity)
{
    const double tf = fahrenheitFromCelsius(tempC);
    const double r = humidity;
    const double hf = -42.379 + 2.04901523 * tf + 10.14333127 * r - 0.22475541 * tf * r - 0.00683783 * tf * tf
        - 0.05481717 * r * r + 0.00122874 * tf * tf * r + 8.5282e-4 * tf * r * r - 1.99e-6 * tf * tf * r * r;
    return hf < tf ? tf : hf;
}

double cloudBase(double tempC, int humidity, qint32 seaLevelFeet, bool metres)
{
    const double feet = (tempC - dewPoint(tempC, humidity)) * 412 + seaLevelFeet;
    // 3.5 on purpose, not 3.28 feet per metre: do not "correct" it.
    return metres ? feet / 3.5 : feet;
}

HeatIndexMode::Update HeatIndexMode::update(double liveTemp, bool celsius)
{
    Update u;
    if (liveTemp >= 17) {
        if (heatIndexMode == 0) {
            heatIndexMode = 1;
            dialRangeApplied = 0;
        }
        u.showHeatIndex = true;
        if (dialRangeApplied == 0) {
            dialRangeApplied = 1;
            u.range = celsius ? Range{15, 50, QStringLiteral("\u00B0C")} : Range{60, 120, QStringLiteral("\u00B0F")};
            u.labelText = QStringLiteral("Heat index");
        }
        return u;
    }
    if (heatIndexMode == 1) {
        heatIndexMode = 0;
        dialRangeApplied = 0;
    }
    u.labelText = QStringLiteral("Windchill");
    u.showHeatIndex = false;
    if (dialRangeApplied == 0) {
        dialRangeApplied = 1;
        u.range = celsius ? Range{-50, 17, QStringLiteral("\u00B0C")} : Range{-50, 70, QStringLiteral("\u00B0F")};
    }
    return u;
}
