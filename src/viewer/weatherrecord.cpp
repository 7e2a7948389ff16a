/*
 * Turns one space-separated record line into live values and derives weather figures from them.
 * splitRecord keeps the text and records at most maxFields spans into it. parseRecordValues checks
 * the record, then fills LiveValues and the outcome's texts and flags. parseRecordExtras adds the
 * extremes and the clock and date text. The remaining free functions compute dew point, windchill,
 * heat index and cloud base. HeatIndexMode decides which of the two indexes, and which range and
 * label, are handed out.
 */
#include "weatherrecord.h"

#include "platform/apperror.h"
#include "platform/numbers.h"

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
qint16 strToInt16(const QString &text)
{
    // The text is parsed as int first and only then range-checked. For example, "40000" passes
    // strToInt but fails here with the same message a non-number gives.
    const int v = strToInt(text);
    if (!fits16(v))
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return qint16(v);
}

QString padded(const QString &text)
{
    // Only texts shorter than two characters get a leading zero: "5" gives "05", an empty field
    // gives "0", and "12" stays as it is.
    return text.size() < 2 ? QStringLiteral("0") + text : text;
}

const char *const monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

QString RecordFields::field(int i) const
{
    // An index past the last field gives an empty string. A short record therefore reads its
    // missing fields as empty, and the isEmpty checks on fields 113, 34 and 36 rely on that.
    if (i < 0 || i >= m_count)
        return {};
    return m_text.mid(m_spans[i].start, m_spans[i].length);
}

QStringView RecordFields::view(int i) const
{
    if (i < 0 || i >= m_count)
        return {};
    return QStringView(m_text).mid(m_spans[i].start, m_spans[i].length);
}

bool RecordFields::isValid() const
{
    return m_count >= 6 && view(0) == u"12345";
}

RecordFields splitRecord(const QString &text)
{
    RecordFields f;
    // The text is cut to maxLength before splitting. Every span indexes into the copy kept in
    // m_text, and field() and view() read from that copy.
    f.m_text = text.size() > RecordFields::maxLength ? text.left(RecordFields::maxLength) : text;
    const QChar *d = f.m_text.constData();
    const int n = int(f.m_text.size());
    int start = 0;
    // Each blank ends a field, so two blanks in a row give an empty field. For example, "12345 1
    // 2" gives the spans (0,5), (6,1) and (8,1), the last one added after the loop.
    for (int i = 0; i < n; ++i) {
        if (d[i] != QLatin1Char(' '))
            continue;
        f.m_spans[f.m_count++] = {quint16(start), quint16(i - start)};
        start = i + 1;
        // Once maxFields spans are stored, the rest of the text is dropped and no final span is
        // added.
        if (f.m_count == RecordFields::maxFields)
            return f;
    }
    // The text after the last blank becomes the final field. An empty text still gives one empty
    // field, with a count of 1, which isValid then rejects.
    f.m_spans[f.m_count++] = {quint16(start), quint16(n - start)};
    return f;
}

void parseRecordValues(const RecordFields &f, LiveValues &live, RecordOutcome &out)
{
    // An invalid record sets only out.valid; live and the other outcome fields are left as they
    // were.
    out.valid = f.isValid();
    if (!out.valid)
        return;

    tryStrToFloat(f.field(4), live.liveTemp);

    const QStringView lightning = f.view(113);
    if (!lightning.isEmpty()) {
        out.lightningSeen = true;
        // The text of field 114 is appended directly, with no separator, and is empty when that
        // field is missing.
        out.lightningNonZero = lightning != u"0";
        out.lightningText = lightning.toString().append(f.view(114));
    }

    const QStringView solar = f.view(34);
    if (!solar.isEmpty()) {
        out.solarSeen = true;
        out.solarText = solar.toString().append(QLatin1String(" %"));
    }

    tryStrToFloat(f.field(1), live.liveAverageSpeed);
    tryStrToFloat(f.field(2), live.liveGustSpeed);

    double direction = 0;
    if (tryStrToFloat(f.field(3), direction)) {
        // The direction is rounded half to even and kept only if it fits 16 bits; otherwise the
        // previous direction stays. The wrap below then maps 370 to 10 and -20 to 340, while 360
        // itself stays 360.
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

    // strToInt16 throws on a malformed or out-of-range humidity. The AppError leaves this function
    // with the fields above already stored in live and valuesDone not set.
    live.liveHumidity = strToInt16(f.field(5));

    tryStrToFloat(f.field(6), live.livePressure);
    tryStrToFloat(f.field(7), live.liveRainDay);
    tryStrToFloat(f.field(8), live.liveRainMonth);
    tryStrToFloat(f.field(9), live.liveRainYear);
    tryStrToFloat(f.field(10), live.liveRainRate);
    tryStrToFloat(f.field(12), live.liveIndoorTemp);

    live.liveIndoorHumidity = strToInt16(f.field(13));
    out.valuesDone = true;
}

void parseRecordExtras(const RecordFields &f, LiveValues &live, RecordOutcome &out)
{
    tryStrToFloat(f.field(71), live.liveMaxGust);
    tryStrToFloat(f.field(46), live.liveMaxTemp);
    tryStrToFloat(f.field(47), live.liveMinTemp);

    // The clock fields are padded one by one: fields 29 to 31 reading "7", "5" and "30" give
    // "07:05:30".
    const QString hour = padded(f.field(29));
    const QString minute = padded(f.field(30));
    const QString second = padded(f.field(31));
    out.stationName = f.field(32);
    live.liveTimeText = hour + QLatin1Char(':') + minute + QLatin1Char(':') + second;
    out.timeText = live.liveTimeText;
    out.timeDone = true;

    const QString monthText = f.field(36);
    // Without a month field the clock text stands alone; timeText and timeDone were already set
    // above.
    if (monthText.isEmpty())
        return;
    // A malformed month throws here, after timeDone and the clock text have been set.
    const int month = strToInt(monthText);
    live.liveTimeText.append(QLatin1String("   ")).append(f.view(35));
    // A month outside 1 to 12 still appends the day field, only without a month name. Day "7" with
    // month "3" gives "hh:mm:ss   7 Mar"; with month "13" it gives "hh:mm:ss   7".
    if (month >= 1 && month <= 12)
        live.liveTimeText.append(QLatin1Char(' ')).append(QLatin1String(monthNames[month - 1]));
    out.timeText = live.liveTimeText;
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
    // Unbounded, the iteration never ends for a humidity below 0 % (there is
    // no root to find) nor for some far above 100 %.
    rh = std::clamp(rh, 0.0, 100.0);
    // Newton's method solves satVapourPressure(x) = target, with satVapourSlope as the derivative.
    // At 100 % humidity the target is satVapourPressure(t), so the root is t itself, and the
    // search starting from t - 3 converges to it.
    const double target = satVapourPressure(t) * (rh * 0.01);
    double x = t - 3;
    for (int i = 0; i < 100; ++i) {
        const double step = (satVapourPressure(x) - target) / satVapourSlope(x);
        // A zero slope or an overflowing step stops the search and returns the last finite x.
        if (!std::isfinite(step) || !std::isfinite(x - step))
            break;
        x -= step;
        // The search counts as converged once a step is smaller than 0.005; otherwise it stops
        // after 100 steps.
        if (std::abs(step) < 0.005)
            break;
    }
    return x;
}

double windchillC(double tempC, double averageKnots)
{
    if (!(averageKnots > 0))
        return tempC;
    // Knots are multiplied by 1.15 before the power, and the formula works in Fahrenheit. For
    // example, 0 C at 10 knots gives v of about 1.478, wf of about 23.0 and w of about -5.0 C.
    const double v = std::pow(averageKnots * 1.15, 0.16);
    const double tf = tempC * 1.8 + 32;
    const double wf = 35.74 + 0.6215 * tf - 35.75 * v + 0.4275 * tf * v;
    const double w = (wf - 32) / 1.8;
    // Written so that a NaN also falls back to the temperature.
    return w <= tempC ? w : tempC;
}

double windchillDepression(double tempC, double w, bool fahrenheit)
{
    // The +32 offsets cancel, so the Fahrenheit result is 1.8 times the Celsius one: 0 C against a
    // windchill of -5 C gives 9 here and 5 otherwise.
    if (fahrenheit)
        return (tempC * 1.8 + 32) - (w * 1.8 + 32);
    return tempC - w;
}

double heatIndexF(double tempC, int humidity)
{
    const double tf = tempC * 1.8 + 32;
    const double r = humidity;
    const double hf = -42.379 + 2.04901523 * tf + 10.14333127 * r - 0.22475541 * tf * r - 0.00683783 * tf * tf
        - 0.05481717 * r * r + 0.00122874 * tf * tf * r + 8.5282e-4 * tf * r * r - 1.99e-6 * tf * tf * r * r;
    // The polynomial's result is never allowed below the temperature itself in Fahrenheit.
    return hf < tf ? tf : hf;
}

double cloudBase(double tempC, int humidity, qint32 seaLevelFeet, bool metres)
{
    // At 100 % humidity the dew point equals the temperature, so the result is seaLevelFeet alone.
    // Each degree of spread between temperature and dew point adds 412 feet.
    const double feet = (tempC - dewPoint(tempC, humidity)) * 412 + seaLevelFeet;
    // 3.5 on purpose, not 3.28 feet per metre: do not "correct" it.
    return metres ? feet / 3.5 : feet;
}

HeatIndexMode::Update HeatIndexMode::update(double liveTemp, bool celsius)
{
    Update u;
    // The threshold 17 is compared with liveTemp as it is passed, whatever the celsius flag says.
    if (liveTemp >= 17) {
        // dialRangeApplied is reset on each switch of mode. A range, and for the heat index also
        // the label text, is therefore returned only while dialRangeApplied is still 0, which
        // means once after each switch; later calls in the same mode leave u.range unset.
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
    // The windchill label text is returned on every call; the heat index label comes only together
    // with its range.
    u.labelText = QStringLiteral("Windchill");
    u.showHeatIndex = false;
    if (dialRangeApplied == 0) {
        dialRangeApplied = 1;
        u.range = celsius ? Range{-50, 17, QStringLiteral("\u00B0C")} : Range{-50, 70, QStringLiteral("\u00B0F")};
    }
    return u;
}
