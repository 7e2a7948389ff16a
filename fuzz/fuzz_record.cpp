// Any datagram may reach the record parser: no input may crash it, hang it
// or write past its field table. A NUL byte splits the input into two
// records handed to the parser one after the other, as the viewer keeps its
// current values and dial mode from one record to the next. The last 16
// bytes also feed the dew point directly, NaN and infinities included.
// After each record the texts the display builds from the values are made
// in every unit, as the tick does, so absurd values reach them too.
//
// The fast paths are checked against plain ones: the fields against
// QString::split on blanks, and every field's number conversions against a
// slow reading of the same rules through QLocale.
#include "shared/displaytexts.h"
#include "platform/apperror.h"
#include "platform/numbers.h"
#include "platform/textcodec.h"
#include "shared/units.h"
#include "shared/weatherrecord.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A fixed text of a finite number has exactly the decimals asked for.
void checkFixed(double x, int decimals)
{
    const QString t = fixedText(x, decimals);
    if (t.size() < 2)
        abort();
    if (!std::isfinite(x))
        return;
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (decimals == 0 ? point >= 0 : point < 0 || t.size() - point - 1 != decimals)
        abort();
    // No minus sign before a value written as zero.
    if (t.trimmed().startsWith(QLatin1Char('-')) && t.toDouble() == 0)
        abort();
}

void displayTexts(const LiveValues &live)
{
    const QString point = compassText(live.liveDirection);
    if (point.size() != 3)
        abort();
    const qint64 index = compassIndex(live.liveDirection);
    if ((index < 0 || index > 16) != (point == QLatin1String("???")))
        abort();
    for (double knots : {live.liveGustSpeed, live.liveAverageSpeed, live.liveMaxGust}) {
        const int b = beaufortNumber(knots);
        if (b < 0 || b > 12)
            abort();
        for (WindUnit u : {WindUnit::Knots, WindUnit::Mph, WindUnit::Kmh, WindUnit::Ms, WindUnit::Beaufort}) {
            checkFixed(liveWindInUnit(knots, u), 1);
            if (windUnitText(u).size() != 3)
                abort();
            intText(roundHalfEven(liveWindInUnit(knots, u)));
        }
    }
    for (double c : {live.liveTemp, live.liveMaxTemp, live.liveMinTemp, live.liveIndoorTemp}) {
        checkFixed(c, 1);
        checkFixed(fahrenheitFromCelsius(c), 1);
        intText(roundHalfEven(c));
    }
    checkFixed(live.livePressure, 1);
    checkFixed(inchesFromHpa(live.livePressure), 3);
    checkFixed(inchesFromHpa(live.livePressure), 1);
    for (double mm : {live.liveRainDay, live.liveRainMonth, live.liveRainYear, live.liveRainRate}) {
        checkFixed(mm, 1);
        checkFixed(inchesFromMm(mm), 3);
    }
    checkFixed(live.liveHumidity, 0);
    intText(live.liveHumidity);
    intText(live.liveIndoorHumidity);
    intText(live.liveDirection);
}

bool referenceReal(QStringView text, double &target)
{
    QStringView t = text;
    while (!t.isEmpty() && t.front() == u' ')
        t = t.sliced(1);
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+' || u == 'e' || u == 'E'))
            return false;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    target = v;
    return true;
}

bool referenceInt(QStringView text, int &out)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    if (i == text.size())
        return false;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        magnitude = magnitude * 10 + (text[i].unicode() - '0');
        if (magnitude > 2147483648LL)
            return false;
    }
    const qint64 v = negative ? -magnitude : magnitude;
    if (v > 2147483647LL)
        return false;
    out = int(v);
    return true;
}

void checkFields(const QString &text, const RecordFields &f)
{
    const QStringList expected = text.left(RecordFields::maxLength).split(QLatin1Char(' '));
    if (f.count() != std::min<qsizetype>(expected.size(), RecordFields::maxFields))
        abort();
    for (int i = 0; i < f.count(); ++i) {
        const QStringView field = f.view(i);
        if (field != expected[i])
            abort();
        double a = 7.25;
        double b = 7.25;
        if (tryStrToFloat(field, a) != referenceReal(field, b) || std::memcmp(&a, &b, sizeof a) != 0)
            abort();
        int m = 7;
        int n = 7;
        if (tryStrToInt(field, m) != referenceInt(field, n) || m != n)
            abort();
    }
}

void processRecord(const QByteArray &bytes, LiveValues &live, HeatIndexMode &mode)
{
    const QString text = fromWindows1252(bytes);
    // The encoder maps character by character through its own table.
    if (text.size() != bytes.size() || toWindows1252(text) != bytes)
        abort();
    const RecordFields f = splitRecord(text);
    checkFields(text, f);
    // From the bytes, decoded only as far as they are split: the same fields.
    const RecordFields fromBytes = splitRecord(bytes);
    if (fromBytes.text() != f.text() || fromBytes.count() != f.count())
        abort();
    for (int i = 0; i < f.count(); ++i)
        if (fromBytes.view(i) != f.view(i))
            abort();
    RecordOutcome out;
    try {
        parseRecordValues(f, live, out);
    } catch (const AppError &) {
    }
    const double w = windchillC(live.liveTemp, live.liveAverageSpeed);
    windchillDepression(live.liveTemp, w, true);
    heatIndexF(live.liveTemp, live.liveHumidity);
    mode.update(live.liveTemp, live.liveHumidity % 2 == 0);
    cloudBase(live.liveTemp, live.liveHumidity, 350, true);
    if (!std::isfinite(dewPoint(live.liveTemp, live.liveHumidity)))
        abort();
    try {
        parseRecordExtras(f, live, out);
    } catch (const AppError &) {
    }
    displayTexts(live);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    LiveValues live;
    HeatIndexMode mode;
    const qsizetype nul = input.indexOf('\0');
    processRecord(input.left(nul < 0 ? input.size() : nul), live, mode);
    if (nul >= 0)
        processRecord(input.mid(nul + 1), live, mode);

    if (size >= 16) {
        double t = 0;
        double rh = 0;
        std::memcpy(&t, data + size - 16, sizeof t);
        std::memcpy(&rh, data + size - 8, sizeof rh);
        if (!std::isfinite(dewPoint(t, rh)))
            abort();
    }
    return 0;
}
