#include "historytestdata.h"
#include "sidewindows/graphreadouts.h"
#include "sidewindows/historychart.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

std::unique_ptr<THistoryRecord> blank()
{
    return std::make_unique<THistoryRecord>();
}
} // namespace

class TestHistoryChart : public QObject
{
    Q_OBJECT
private slots:
    void spanColumns_data();
    void spanColumns();
    void floorRounding_data();
    void floorRounding();
    void scales_data();
    void scales();
    void magnus_data();
    void magnus();
    void rollingDirection_data();
    void rollingDirection();
    void beaufortBounds_data();
    void beaufortBounds();
    void directionStaysAtNorthEdge();
    void nonFiniteValuesBecomeTheirStandIns();
    void labelsFollowTheirSpikes_data();
    void labelsFollowTheirSpikes();
    void readouts_data();
    void readouts();
    void hourReadout();
    void handMadeHistory_data();
    void handMadeHistory();
};

void TestHistoryChart::spanColumns_data()
{
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("firstMinute");
    QTest::addColumn<int>("lastMinute");
    QTest::addColumn<int>("timedColumns");
    QTest::newRow("first showing") << 1440 << 0 << 43204 << 44622 << 389;
    QTest::newRow("3 hrs") << 180 << 1 << 44461 << 44639 << 389;
    // The formula, not the "every span up to 72 hours ends at 44639" of the
    // edge-case list, decides: 6 hours end one minute earlier.
    QTest::newRow("6 hrs") << 360 << 3 << 44284 << 44638 << 389;
    QTest::newRow("12 hrs") << 720 << 8 << 43930 << 44639 << 389;
    QTest::newRow("24 hrs") << 1440 << 17 << 43221 << 44639 << 389;
    QTest::newRow("48 hrs") << 2880 << 36 << 41803 << 44639 << 389;
    QTest::newRow("72 hrs") << 4320 << 54 << 40385 << 44639 << 389;
    QTest::newRow("7 days") << 10080 << 108 << 34694 << 44620 << 164;
    QTest::newRow("31 days") << 43200 << 216 << 1766 << 44308 << 24;
}

void TestHistoryChart::spanColumns()
{
    QFETCH(int, span);
    QFETCH(int, offset);
    QFETCH(int, firstMinute);
    QFETCH(int, lastMinute);
    QFETCH(int, timedColumns);
    QCOMPARE(columnMinute(span, offset, 1), firstMinute);
    QCOMPARE(columnMinute(span, offset, chartColumns), lastMinute);

    auto data = blank();
    auto extra = std::make_unique<THistoryExtraRecord>();
    GraphOptions options;
    options.spanMinutes = span;
    options.spanOffset = offset;
    GraphRecords out;
    buildGraphRecords(*data, *extra, TickedUnits{}, options, out);
    QCOMPARE(int(out.bottom.size()), chartColumns);
    QCOMPARE(int(out.top.size()), chartColumns);
    QCOMPARE(int(out.direction.size()), chartColumns);
    QVERIFY(chartColumns < 600);
    int timed = 0;
    for (const auto &r : out.bottom)
        timed += r[0] != 0;
    QCOMPARE(timed, timedColumns);
}

void TestHistoryChart::floorRounding_data()
{
    QTest::addColumn<double>("floor");
    QTest::addColumn<bool>("celsius");
    QTest::addColumn<double>("rounded");
    QTest::newRow("C -3") << -3.0 << true << -5.0;
    QTest::newRow("C -61") << -61.0 << true << -65.0;
    QTest::newRow("C -0.2") << -0.2 << true << -5.0;
    QTest::newRow("C -10 stays") << -10.0 << true << -10.0;
    QTest::newRow("C -65 stays") << -65.0 << true << -65.0;
    QTest::newRow("C 3 stays") << 3.0 << true << 3.0;
    QTest::newRow("F 31") << 31.0 << false << 30.0;
    QTest::newRow("F 3") << 3.0 << false << 0.0;
    QTest::newRow("F 14") << 14.0 << false << 10.0;
    QTest::newRow("F -34") << -34.0 << false << -35.0;
    QTest::newRow("F 32 stays") << 32.0 << false << 32.0;
    QTest::newRow("F -35 stays") << -35.0 << false << -35.0;
    // Just past each end of the rounding, and just inside it.
    QTest::newRow("C 0.5 stays") << 0.5 << true << 0.5;
    QTest::newRow("C -64.5") << -64.5 << true << -65.0;
    QTest::newRow("C -65.5 stays") << -65.5 << true << -65.5;
    QTest::newRow("F 31.5") << 31.5 << false << 30.0;
    QTest::newRow("F 32.5 stays") << 32.5 << false << 32.5;
    QTest::newRow("F -34.5") << -34.5 << false << -35.0;
    QTest::newRow("F -35.5 stays") << -35.5 << false << -35.5;
}

void TestHistoryChart::floorRounding()
{
    QFETCH(double, floor);
    QFETCH(bool, celsius);
    QFETCH(double, rounded);
    QCOMPARE(graphFloorRounded(floor, celsius), rounded);
}

void TestHistoryChart::scales_data()
{
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<int>("useMin");   // -1000: box unticked
    QTest::addColumn<int>("useMax");   // -1000: box unticked
    QTest::addColumn<double>("value"); // every temperature, barometer and rain
    QTest::addColumn<double>("floor");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("pressureFloor");
    QTest::addColumn<double>("pressureTop");
    QTest::addColumn<double>("rainTop");
    // Zeros everywhere: the starting limits; the barometer's 0 is not above 850.
    QTest::newRow("C, zeros") << false << -1000 << -1000 << 0.0 << 0.0 << 40.0 << 975.0 << 1020.0 << 30.0;
    QTest::newRow("C, NaN") << false << -1000 << -1000 << NaN << 0.0 << 40.0 << 975.0 << 1020.0 << 30.0;
    QTest::newRow("C, +inf") << false << -1000 << -1000 << inf << 0.0 << 40.0 << 975.0 << 1020.0 << 30.0;
    QTest::newRow("C, -inf") << false << -1000 << -1000 << -inf << 0.0 << 40.0 << 975.0 << 1020.0 << 30.0;
    // The F floor below 15 sets the top to floor + 80 whatever the maximum.
    QTest::newRow("F, floor 14, max 30 C") << true << -10 << 30 << 0.0 << 14.0 << 94.0 << 975.0 << 1020.0 << 30.0;
    QTest::newRow("F, floor 32") << true << 0 << 30 << 0.0 << 32.0 << 86.0 << 975.0 << 1020.0 << 30.0;
    QTest::newRow("min not below max") << false << 30 << 10 << 0.0 << 30.0 << 10.0 << 975.0 << 1020.0 << 30.0;
    QTest::newRow("rain 50") << false << -1000 << -1000 << 50.0 << 0.0 << 50.0 << 975.0 << 1020.0 << 100.0;
    QTest::newRow("rain 150") << false << -1000 << -1000 << 150.0 << 0.0 << 40.0 << 975.0 << 1020.0 << 200.0;
    QTest::newRow("rain 500 stays") << false << -1000 << -1000 << 500.0 << 0.0 << 40.0 << 975.0 << 1020.0 << 500.0;
    // The floor starts at 995, so only lower pressures move it.
    QTest::newRow("barometer 980") << false << -1000 << -1000 << 980.0 << 0.0 << 40.0 << 960.0 << 1005.0 << 980.0;
}

void TestHistoryChart::scales()
{
    QFETCH(bool, fahrenheit);
    QFETCH(int, useMin);
    QFETCH(int, useMax);
    QFETCH(double, value);
    auto d = blank();
    for (int i = 0; i < historyEntries; ++i) {
        d->barometer[size_t(i)] = value;
        d->rain[size_t(i)] = value;
        // Temperatures stay out of the top here unless small.
        d->temperature[size_t(i)] = std::isfinite(value) && value > 60 ? 0 : value;
    }
    TickedUnits units;
    units.celsius = !fahrenheit;
    GraphOptions o;
    o.useMinTemp = useMin != -1000;
    o.minTemp = useMin;
    o.useMaxTemp = useMax != -1000;
    o.maxTemp = useMax;
    const GraphScales s = graphScales(*d, units, o);
    QTEST(s.tempFloor, "floor");
    QTEST(s.tempTop, "top");
    QTEST(s.pressureFloor, "pressureFloor");
    QTEST(s.pressureTop, "pressureTop");
    QTEST(s.rainTop, "rainTop");
}

void TestHistoryChart::magnus_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("rh");
    QTest::addColumn<double>("dew");
    QTest::newRow("20 C 50 %") << 20.0 << 50.0 << 9.26;
    QTest::newRow("saturated") << 10.0 << 100.0 << 10.0;
    QTest::newRow("cold") << -10.0 << 80.0 << -12.8;
    QTest::newRow("T at -60") << -60.0 << 50.0 << 50.0;
    QTest::newRow("T at 60") << 60.0 << 50.0 << 50.0;
    QTest::newRow("RH 0") << 20.0 << 0.0 << 50.0;
    QTest::newRow("RH 110") << 20.0 << 110.0 << 50.0;
    QTest::newRow("NaN") << NaN << 50.0 << 50.0;
}

void TestHistoryChart::magnus()
{
    QFETCH(double, t);
    QFETCH(double, rh);
    QFETCH(double, dew);
    QVERIFY2(std::fabs(magnusDewPoint(t, rh) - dew) < 0.06, qPrintable(QString::number(magnusDewPoint(t, rh))));
}

void TestHistoryChart::rollingDirection_data()
{
    QTest::addColumn<QList<double>>("dirs");
    QTest::addColumn<QList<double>>("speeds");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    const QList<double> calm(10, 0.0);
    QTest::newRow("all 180") << QList<double>(10, 180) << calm << 179.999 << 180.001;
    QTest::newRow("all 0: a hair above 0") << QList<double>(10, 0) << calm << 0.0 << 0.01;
    QTest::newRow("all 360: a hair below 360") << QList<double>(10, 360) << calm << 359.99 << 360.0;
    QTest::newRow("all 270") << QList<double>(10, 270) << QList<double>(10, 5) << 269.999 << 270.001;
    // Calm minutes weigh 1: nine calm at 90 lose to one of 20 kts at 270.
    QTest::newRow("weighted by speed") << (QList<double>(9, 90) << 270) << (QList<double>(9, 0) << 20) << 269.999
                                       << 270.001;
    QTest::newRow("south-west quadrant") << QList<double>(10, 225) << calm << 224.999 << 225.001;
}

void TestHistoryChart::rollingDirection()
{
    QFETCH(QList<double>, dirs);
    QFETCH(QList<double>, speeds);
    std::array<double, 10> d, s;
    for (int n = 0; n < 10; ++n) {
        d[size_t(n)] = dirs[n];
        s[size_t(n)] = speeds[n];
    }
    QFETCH(double, low);
    QFETCH(double, high);
    const double r = plotrollingdirection(d, s);
    QVERIFY2(r > low && r <= high, qPrintable(QString::number(r, 'f', 8)));
}

void TestHistoryChart::beaufortBounds_data()
{
    QTest::addColumn<double>("mph");
    QTest::addColumn<int>("force");
    QTest::newRow("0") << 0.0 << 0;
    QTest::newRow("1 belongs to 0") << 1.0 << 0;
    QTest::newRow("just above 1") << 1.01 << 1;
    // Not rounded first: 3.4 mph is above 3, so force 2.
    QTest::newRow("3.4 unrounded") << 3.4 << 2;
    QTest::newRow("7") << 7.0 << 2;
    QTest::newRow("12") << 12.0 << 3;
    QTest::newRow("46") << 46.0 << 8;
    QTest::newRow("63") << 63.0 << 10;
    QTest::newRow("72") << 72.0 << 11;
    QTest::newRow("72.1") << 72.1 << 12;
    QTest::newRow("huge") << 1e9 << 12;
    // Every bound of the table belongs to the lower force; a hair above
    // it, the next.
    const double bounds[] = {1, 3, 7, 12, 18, 24, 31, 38, 46, 54, 63, 72};
    for (int force = 0; force < 12; ++force) {
        const double b = bounds[force];
        QTest::addRow("at %g", b) << b << force;
        QTest::addRow("past %g", b) << b + 0.01 << force + 1;
    }
}

void TestHistoryChart::beaufortBounds()
{
    QFETCH(double, mph);
    QTEST(graphBeaufort(mph), "force");
}

// Turning from 10 to 350 degrees, the line stays at 1 instead of leaping
// across the chart, and stays there while the wind stays west of north.
void TestHistoryChart::directionStaysAtNorthEdge()
{
    auto d = blank();
    for (int i = 0; i < historyEntries; ++i)
        d->direction[size_t(i)] = i < newestMinute - 90 ? 10 : 350;
    auto extra = std::make_unique<THistoryExtraRecord>();
    GraphOptions o;
    o.spanMinutes = 180;
    o.spanOffset = 1;
    GraphRecords out;
    buildGraphRecords(*d, *extra, TickedUnits{}, o, out);
    bool sawOne = false;
    for (const auto &r : out.direction) {
        QVERIFY2(r[1] <= 20, qPrintable(QString::number(r[1])));
        sawOne |= r[1] == 1;
    }
    QVERIFY(sawOne);
    QCOMPARE(out.direction.back()[1], 1.0f);
}

// Non-finite values are out of range wherever a range is tested: the
// temperature, rain and solar become 0, the barometer 1013; nothing
// non-finite reaches a chart.
void TestHistoryChart::nonFiniteValuesBecomeTheirStandIns()
{
    for (double bad : {NaN, inf, -inf}) {
        auto d = blank();
        auto e = std::make_unique<THistoryExtraRecord>();
        for (int i = 0; i < historyEntries; ++i) {
            d->temperature[size_t(i)] = bad;
            d->barometer[size_t(i)] = bad;
            d->rain[size_t(i)] = bad;
            d->humidity[size_t(i)] = 50;
            e->solar[size_t(i)] = bad;
        }
        for (bool fahrenheit : {false, true}) {
            TickedUnits units;
            units.celsius = !fahrenheit;
            GraphOptions o;
            o.plotSolar = true;
            GraphRecords out;
            buildGraphRecords(*d, *e, units, o, out);
            const double tempShift = std::fabs(out.scales.tempFloor);
            for (const auto *records : {&out.bottom, &out.top, &out.direction})
                for (const auto &r : *records)
                    for (float v : r)
                        QVERIFY(std::isfinite(v));
            const auto &b = out.bottom.back();
            QCOMPARE(b[6] + tempShift, fahrenheit ? 32.0 : 0.0);
            QCOMPARE(b[7], 0.0f);
            QCOMPARE(b[1], 0.0f);
            QCOMPARE(out.top.back()[4] + out.scales.pressureFloor, 1013.0);
        }
    }
}

void TestHistoryChart::labelsFollowTheirSpikes_data()
{
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("minLabels");
    QTest::addColumn<int>("maxLabels");
    QTest::newRow("24 hrs, every hour") << 1440 << 17 << 24 << 25;
    QTest::newRow("48 hrs, every third hour") << 2880 << 36 << 16 << 17;
    QTest::newRow("72 hrs, every third hour") << 4320 << 54 << 23 << 25;
    QTest::newRow("7 days, every day") << 10080 << 108 << 7 << 8;
}

void TestHistoryChart::labelsFollowTheirSpikes()
{
    QFETCH(int, span);
    QFETCH(int, offset);
    auto d = realisticHistory();
    auto e = realisticSolar();
    GraphOptions o;
    o.spanMinutes = span;
    o.spanOffset = offset;
    GraphRecords out;
    buildGraphRecords(*d, *e, TickedUnits{}, o, out);
    QFETCH(int, minLabels);
    QFETCH(int, maxLabels);
    const int labels = int(out.labels.size());
    QVERIFY2(labels >= minLabels && labels <= maxLabels, qPrintable(QString::number(labels)));
    // Each spike (label + 100) is followed by a column of value 0 that carries
    // its label: spikes and labels pair up, and the label's text is the
    // hour (or day) of the column after the spike, two digits.
    int spikes = 0;
    for (size_t c = 0; c < out.top.size(); ++c) {
        if (out.top[c][0] >= 100) {
            ++spikes;
            QVERIFY(c + 1 == out.top.size() || out.top[c + 1][0] == 0);
        }
    }
    QVERIFY(spikes == labels || spikes == labels + 1);
    for (const GraphLabel &l : out.labels) {
        QCOMPARE(l.text.size(), 2);
        QVERIFY(l.x >= -4 && l.x < chartDesignWidth);
    }
}

void TestHistoryChart::readouts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("kPa") << graphBaroText(1013.2, BaroUnit::Kpa) << "101.3 kPa";
    QTest::newRow("hPa") << graphBaroText(995.0, BaroUnit::Hpa) << "995.0 hPa";
    QTest::newRow("mb") << graphBaroText(1001.24, BaroUnit::Mb) << "1001.2 mb";
    QTest::newRow("inches of mercury") << graphBaroText(29.9212, BaroUnit::Inches) << "29.921 in.";
    QTest::newRow("knots, no decimals, padded") << graphWindText(5, WindUnit::Knots) << " 5 kts";
    QTest::newRow("Beaufort") << graphWindText(4, WindUnit::Beaufort) << "4.0 Bft";
    QTest::newRow("mph") << graphWindText(12.34, WindUnit::Mph) << "12.3 mph";
    QTest::newRow("m/s") << graphWindText(3.0, WindUnit::Ms) << "3.0 m/s";
    QTest::newRow("km/h") << graphWindText(20.0, WindUnit::Kmh) << "20.0 kmh";
    QTest::newRow("C") << graphTempText(-3.24, false) << "-3.2 °C";
    QTest::newRow("F") << graphTempText(68.0, true) << "68.0 °F";
    QTest::newRow("rain mm") << graphRainText(2.0, false) << "2.0 mm";
    QTest::newRow("rain inches") << graphRainText(0.5, true) << "0.50 in.";
    QTest::newRow("humidity") << graphNumber(7, 0) + " %" << " 7 %";
    QTest::newRow("solar") << graphNumber(812.6, 0) + " wm2" << "813 wm2";
    QTest::newRow("not a number") << graphNumber(NaN, 1) << "---";
    // A readout a hair below zero reads as the live display's: no "-0.0".
    QTest::newRow("C a hair below zero") << graphTempText(-0.04, false) << "0.0 °C";
    QTest::newRow("C past the half") << graphTempText(-0.05, false) << "-0.1 °C";
    QTest::newRow("F a hair below zero") << graphTempText(-0.04, true) << "0.0 °F";
    QTest::newRow("dew point a hair below zero") << graphNumber(-0.04, 1) << "0.0";
    QTest::newRow("no decimals a hair below zero") << graphNumber(-0.4, 0) + " %" << " 0 %";
    QTest::newRow("hPa, no sign lost") << graphBaroText(-0.06, BaroUnit::Hpa) << "-0.1 hPa";
    QTest::newRow("heat, C") << graphChillCaption(20, true) << "Heat";
    QTest::newRow("windchill, C") << graphChillCaption(19.9, true) << "Windchill";
    QTest::newRow("F counts from 68") << graphChillCaption(67, false) << "Windchill";
}

void TestHistoryChart::readouts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestHistoryChart::hourReadout()
{
    auto d = blank();
    d->hour[1] = 7;
    d->hour[2] = 8;
    d->hour[newestMinute] = 23;
    QCOMPARE(graphHourText(*d, 0), std::nullopt);
    QCOMPARE(graphHourText(*d, -3), std::nullopt);
    QCOMPARE(graphHourText(*d, 44640.5), std::nullopt);
    QCOMPARE(graphHourText(*d, NaN), std::nullopt);
    QCOMPARE(graphHourText(*d, 1.5), QString("8")); // half to even
    QCOMPARE(graphHourText(*d, 2.5), QString("8"));
    QCOMPARE(graphHourText(*d, 44640), QString("23"));
}

namespace {
// A small history made by hand: every minute 10.0 C, 50 %, 1000.0 hPa, no
// rain, calm from 90 degrees; then a few minutes set apart, each to show
// one rule. Minutes are indexes, 44640 the newest.
std::unique_ptr<THistoryRecord> handMadeRecord()
{
    auto d = blank();
    for (size_t i = 0; i < size_t(historyEntries); ++i) {
        d->temperature[i] = 10.0;
        d->humidity[i] = 50;
        d->barometer[i] = 1000.0;
        d->direction[i] = 90;
    }
    d->speed[44490] = 11;                               // the 11-minute mean at 44500 is 1.0
    d->gust[44500] = 7;                                 // 8.05 mph: force 3 (2 on knots)
    d->speed3[44500] = 4;
    d->temperature[44520] = 0.0;                        // cold and gusty: windchill
    d->gust[44520] = 20;
    d->speed[44520] = 3;
    d->temperature[44540] = 20.0;                       // humidex from 20 C on
    d->temperature[44545] = 19.5;                       // just below: windchill
    d->temperature[44560] = 5.0;                        // calm: chill above the air, clamped
    d->humidity[44580] = 1;                             // dew point bounds: 1 and 106 take the air
    d->humidity[44581] = 105;
    d->humidity[44582] = 106;
    d->rain[44600] = 10.0;
    d->barometer[44610] = 1250.0;                       // above 1,200: drawn as 1,013, not in the scale
    d->barometer[44620] = 800.0;                        // 850 and below: not in the scale's floor
    d->gust[44640 - 2000] = 29;                         // in 48 and 72 hours
    d->gust[44640 - 3000] = 40;                         // in 72 hours, not in 48
    d->rain[44640 - 9000] = 150.0;                      // in 7 days, not in 72 hours
    d->rain[5000] = 500.0;                              // in 31 days only
    return d;
}

enum Series { Bottom, Top, Direction, Scale };
enum ScaleField { TempFloor, TempTop, RainTop, GustTop, PressureFloor, PressureTop };

// A row's own change to the hand-made history: minutes from .. to of one
// field set to a value, for a value at or beside a bound. MinTemp sets the
// "Use" minimum in place of -10 C (its minutes are not used).
enum class Field { Gust, Speed, Temperature, Humidity, Barometer, Rain, Direction, Solar, MinTemp };
struct Change {
    Field field;
    int from;
    int to;
    double value;
};
using Changes = QList<Change>;
Change set(Field field, int minute, double value)
{
    return {field, minute, minute, value};
}

void apply(const Changes &changes, THistoryRecord &d, THistoryExtraRecord &e, GraphOptions &options)
{
    for (const Change &c : changes) {
        for (size_t i = size_t(c.from); i <= size_t(c.to); ++i) {
            switch (c.field) {
            case Field::Gust: d.gust[i] = std::uint8_t(c.value); break;
            case Field::Speed: d.speed[i] = std::uint8_t(c.value); break;
            case Field::Temperature: d.temperature[i] = c.value; break;
            case Field::Humidity: d.humidity[i] = int(c.value); break;
            case Field::Barometer: d.barometer[i] = c.value; break;
            case Field::Rain: d.rain[i] = c.value; break;
            case Field::Direction: d.direction[i] = int(c.value); break;
            case Field::Solar: e.solar[i] = c.value; break;
            case Field::MinTemp: options.minTemp = int(c.value); break;
            }
        }
    }
}
} // namespace

Q_DECLARE_METATYPE(Changes)

// Expected values worked out by hand from the chart rules for the history
// above (a calculator for the powers and logarithms). A row names the span,
// the units, the minute drawn (its column is the one whose minute it is),
// the chart and channel, or a scale limit. Unless a row says otherwise the
// "Use" minimum is ticked at -10 C, so temperatures are drawn less 10 (in
// F: less 14, the floor being 14 F) and the scale tops are easy to follow.
// Pressure floor: the scan starts at 995 and 1,000 is never below it, so
// 975; top 1,000 + 5, raised to 975 + 45 = 1,020.
void TestHistoryChart::handMadeHistory_data()
{
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("wind");
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<bool>("inches"); // rain and barometer
    QTest::addColumn<bool>("useMin");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("channel"); // 1..8, or a ScaleField
    QTest::addColumn<double>("expected");
    const int kts = int(WindUnit::Knots), mph = int(WindUnit::Mph), kmh = int(WindUnit::Kmh),
              ms = int(WindUnit::Ms), bft = int(WindUnit::Beaufort);
    auto row = [](const char *name, const Changes &changes = {}) -> QTestData & {
        return QTest::newRow(name) << changes;
    };

    // Wind, top chart: 2 gust, 3 mean, 4 third.
    row("mean of 11 minutes: 11 / 11") << 180 << 1 << kts << false << false << true << 44500 << int(Top) << 3 << 1.0;
    row("24 hrs: the same mean") << 1440 << 17 << kts << false << false << true << 44500 << int(Top) << 3 << 1.0;
    row("gust in knots") << 180 << 1 << kts << false << false << true << 44500 << int(Top) << 2 << 7.0;
    row("gust in mph: 7 x 1.15") << 180 << 1 << mph << false << false << true << 44500 << int(Top) << 2 << 8.05;
    row("third in km/h: 4 x 1.85") << 180 << 1 << kmh << false << false << true << 44500 << int(Top) << 4 << 7.4;
    row("third in m/s: 4 / 1.943") << 180 << 1 << ms << false << false << true << 44500 << int(Top) << 4 << 2.05867;
    row("gust Beaufort: 8.05 mph is 3") << 180 << 1 << bft << false << false << true << 44500 << int(Top) << 2 << 3.0;
    row("mean Beaufort: 1.15 mph is 1") << 180 << 1 << bft << false << false << true << 44500 << int(Top) << 3 << 1.0;
    row("direction, calm: 90") << 180 << 1 << kts << false << false << true << 44500 << int(Direction) << 2 << 90.0;
    row("opposite: 270") << 180 << 1 << kts << false << false << true << 44500 << int(Direction) << 3 << 270.0;

    // Chill, bottom chart channel 4. At 0 C with a 20 kn gust: V = 23 mph,
    // T = 32 F, 35.74 + 19.888 - 35.75 x 1.65150 + 13.68 x 1.65150 = 19.1796 F
    // = -7.12246 C (from the 3 kn mean it would be -1.82 C).
    row("windchill on the gust") << 180 << 1 << kts << false << false << true << 44520 << int(Bottom) << 4 << -17.12246;
    row("windchill in F: 19.1796 - 14") << 180 << 1 << kts << true << false << true << 44520 << int(Bottom) << 4 << 5.17957;
    // Dew point at 0 C, 50 %: e = 3.056, ln e = 1.11710, -9.20166 C.
    row("dew point") << 180 << 1 << kts << false << false << true << 44520 << int(Bottom) << 6 << -19.20166;
    // At 20 C: dew point 9.25584, humidex 20 + 0.5555 x (6.11 x e^0.58573 ... - 10) = 20.94670.
    row("humidex from 20 C") << 180 << 1 << kts << false << false << true << 44540 << int(Bottom) << 4 << 10.94670;
    row("72 hrs: the same humidex") << 4320 << 54 << kts << false << false << true << 44540 << int(Bottom) << 4 << 10.94670;
    row("temperature in F: 68 - 14") << 180 << 1 << kts << true << false << true << 44540 << int(Bottom) << 7 << 54.0;
    // At 19.5 C, calm: 35.74 + 0.6215 x 67.1 = 77.4427 F = 25.24592 C, not
    // clamped as it is not below 20.
    row("windchill below 20 C") << 180 << 1 << kts << false << false << true << 44545 << int(Bottom) << 4 << 15.24592;
    // At 5 C, calm: 61.2215 F = 16.23417 C, above the air and below 20:
    // the air's 5 C.
    row("chill clamped to the air") << 180 << 1 << kts << false << false << true << 44560 << int(Bottom) << 4 << -5.0;
    row("chill clamped in F: 41 - 14") << 180 << 1 << kts << true << false << true << 44560 << int(Bottom) << 4 << 27.0;

    // Dew point bounds, bottom chart channel 6: 1 % and 106 % take the air.
    row("1 %: the air") << 180 << 1 << kts << false << false << true << 44580 << int(Bottom) << 6 << 0.0;
    row("105 %: Magnus 10.73253") << 180 << 1 << kts << false << false << true << 44581 << int(Bottom) << 6 << 0.73253;
    row("106 %: the air") << 180 << 1 << kts << false << false << true << 44582 << int(Bottom) << 6 << 0.0;
    row("humidity as it is") << 180 << 1 << kts << false << false << true << 44581 << int(Bottom) << 3 << 105.0;

    row("rain in mm") << 180 << 1 << kts << false << false << true << 44600 << int(Bottom) << 8 << 10.0;
    row("rain in inches: 10 x 0.03937") << 180 << 1 << kts << false << true << true << 44600 << int(Bottom) << 8 << 0.3937;

    // Barometer, top chart channel 5, less the pressure floor.
    row("barometer") << 180 << 1 << kts << false << false << true << 44500 << int(Top) << 5 << 25.0;
    row("above 1,200: 1,013") << 180 << 1 << kts << false << false << true << 44610 << int(Top) << 5 << 38.0;
    row("800 as it is") << 180 << 1 << kts << false << false << true << 44620 << int(Top) << 5 << -175.0;
    // In inches: 975 x 0.02953 = 28.79175; 1250 x 0.02953 = 36.9125 is not
    // above 1,200, so it stays.
    row("inches") << 180 << 1 << kts << false << true << true << 44500 << int(Top) << 5 << 0.73825;
    row("inches: the cut-off is in the unit") << 180 << 1 << kts << false << true << true << 44610 << int(Top) << 5
                                              << 8.12075;

    // Scale limits. Gust top: 25 unless a gust passes it.
    row("3 hrs gust top, knots") << 180 << 1 << kts << false << false << true << 0 << int(Scale) << int(GustTop) << 25.0;
    row("3 hrs gust top, mph: 28.75 becomes 30") << 180 << 1 << mph << false << false << true << 0 << int(Scale)
                                                 << int(GustTop) << 30.0;
    row("3 hrs gust top, km/h") << 180 << 1 << kmh << false << false << true << 0 << int(Scale) << int(GustTop) << 46.25;
    row("3 hrs gust top, m/s") << 180 << 1 << ms << false << false << true << 0 << int(Scale) << int(GustTop) << 12.86670;
    row("3 hrs gust top, Beaufort") << 180 << 1 << bft << false << false << true << 0 << int(Scale) << int(GustTop) << 14.0;
    row("24 hrs: the 29 kn gust is older") << 1440 << 17 << kts << false << false << true << 0 << int(Scale)
                                           << int(GustTop) << 25.0;
    row("48 hrs: 29 kn becomes 30") << 2880 << 36 << kts << false << false << true << 0 << int(Scale) << int(GustTop)
                                    << 30.0;
    row("48 hrs in mph: 33.35") << 2880 << 36 << mph << false << false << true << 0 << int(Scale) << int(GustTop) << 33.35;
    row("72 hrs: 40 kn") << 4320 << 54 << kts << false << false << true << 0 << int(Scale) << int(GustTop) << 40.0;

    row("3 hrs rain top") << 180 << 1 << kts << false << false << true << 0 << int(Scale) << int(RainTop) << 30.0;
    row("3 hrs rain top in inches") << 180 << 1 << kts << false << true << true << 0 << int(Scale) << int(RainTop) << 1.1811;
    row("72 hrs: 150 mm is older") << 4320 << 54 << kts << false << false << true << 0 << int(Scale) << int(RainTop) << 30.0;
    row("7 days: 150 mm gives 200") << 10080 << 108 << kts << false << false << true << 0 << int(Scale) << int(RainTop)
                                    << 200.0;
    row("31 days: 500 mm stays") << 43200 << 216 << kts << false << false << true << 0 << int(Scale) << int(RainTop)
                                 << 500.0;

    row("pressure floor") << 180 << 1 << kts << false << false << true << 0 << int(Scale) << int(PressureFloor) << 975.0;
    row("pressure top") << 180 << 1 << kts << false << false << true << 0 << int(Scale) << int(PressureTop) << 1020.0;
    row("pressure floor in inches") << 180 << 1 << kts << false << true << true << 0 << int(Scale) << int(PressureFloor)
                                    << 28.79175;
    row("pressure top in inches") << 180 << 1 << kts << false << true << true << 0 << int(Scale) << int(PressureTop)
                                  << 30.1206;

    // Temperature scale. With the minimum of -10 C: in F the floor is 14,
    // below 15, so the top is 14 + 80.
    row("C top") << 180 << 1 << kts << false << false << true << 0 << int(Scale) << int(TempTop) << 40.0;
    row("F floor with the minimum") << 180 << 1 << kts << true << false << true << 0 << int(Scale) << int(TempFloor) << 14.0;
    row("F top: floor below 15") << 180 << 1 << kts << true << false << true << 0 << int(Scale) << int(TempTop) << 94.0;
    // Without it the floor is the lowest dew point, at 1 %: e = 0.07536,
    // ln e = -2.58547, -44.14370 C; rounded down to -45 in C; in F -47.45867,
    // not rounded (-35 and below), and the top is that + 80.
    row("C floor from the dew points") << 180 << 1 << kts << false << false << false << 0 << int(Scale) << int(TempFloor)
                                       << -45.0;
    row("F floor from the dew points") << 180 << 1 << kts << true << false << false << 0 << int(Scale) << int(TempFloor)
                                       << -47.45867;
    row("F top from it") << 180 << 1 << kts << true << false << false << 0 << int(Scale) << int(TempTop) << 32.54133;
    row("C floor shifts the air: 10 + 45") << 180 << 1 << kts << false << false << false << 44500 << int(Bottom) << 7
                                           << -35.0;

    // Every bound below is met by a row at it, one just inside and one
    // just outside, each changing one minute of the history above (44601
    // unless it says otherwise; drawn in 3 hrs, with nothing else on it).
    using F = Field;
    const int S = int(Scale), B = int(Bottom), T = int(Top), D = int(Direction);
    auto one = [](Field f, int minute, double v) { return Changes{set(f, minute, v)}; };
    auto at = [&](Field f, double v) { return one(f, 44601, v); };

    // The scan: minutes 44640 - span to 44640, both included, whatever the offset.
    row("scan: 3 hrs from 44460", one(F::Gust, 44460, 30)) << 180 << 1 << kts << false << false << true << 0 << S
                                                          << int(GustTop) << 30.0;
    row("scan: 44459 is older", one(F::Gust, 44459, 30)) << 180 << 1 << kts << false << false << true << 0 << S
                                                        << int(GustTop) << 25.0;
    row("scan: to 44640, never drawn", one(F::Gust, 44640, 30)) << 180 << 1 << kts << false << false << true << 0 << S
                                                               << int(GustTop) << 30.0;
    row("scan: 7 days from 34560", one(F::Barometer, 34560, 900)) << 10080 << 108 << kts << false << false << true << 0
                                                                 << S << int(PressureFloor) << 880.0;
    row("scan: 34559 is older", one(F::Barometer, 34559, 900)) << 10080 << 108 << kts << false << false << true << 0 << S
                                                              << int(PressureFloor) << 975.0;
    row("scan: 31 days from 1440", one(F::Barometer, 1440, 900)) << 43200 << 216 << kts << false << false << true << 0
                                                                << S << int(PressureFloor) << 880.0;
    row("scan: 1439 is older", one(F::Barometer, 1439, 900)) << 43200 << 216 << kts << false << false << true << 0 << S
                                                            << int(PressureFloor) << 975.0;

    // Gusts below 150 in the scale; temperatures below 60 in its top.
    row("gust 149 in the scale", at(F::Gust, 149)) << 180 << 1 << kts << false << false << true << 0 << S
                                                   << int(GustTop) << 149.0;
    row("gust 150 left out", at(F::Gust, 150)) << 180 << 1 << kts << false << false << true << 0 << S << int(GustTop)
                                               << 25.0;
    row("59.5 C raises the top", at(F::Temperature, 59.5)) << 180 << 1 << kts << false << false << true << 0 << S
                                                           << int(TempTop) << 59.5;
    row("60 C does not", at(F::Temperature, 60)) << 180 << 1 << kts << false << false << true << 0 << S << int(TempTop)
                                                 << 40.0;
    // Dew floor: only air strictly between -60 and 60 C. Magnus at -59.5 C,
    // 50 %: e = 0.0101279, ln e = -4.59246, -64.79845 C = -84.63721 F (in F
    // it is not rounded). At -60 C the 1 % minute's -47.45867 F stays.
    row("-59.5 C in the dew floor", at(F::Temperature, -59.5)) << 180 << 1 << kts << true << false << false << 0 << S
                                                               << int(TempFloor) << -84.63721;
    row("-60 C not in it", at(F::Temperature, -60)) << 180 << 1 << kts << true << false << false << 0 << S
                                                    << int(TempFloor) << -47.45867;
    // With the 1 % minute at 50 %, 59.5 C at 1 % is the lowest: e = 1.95319,
    // ln e = 0.66946, -14.78318 C, rounded down to -15 (else -9.20166 from
    // 0 C, to -10).
    row("59.5 C at 1 % in the dew floor",
        Changes{set(F::Temperature, 44601, 59.5), set(F::Humidity, 44601, 1), set(F::Humidity, 44580, 50)})
        << 180 << 1 << kts << false << false << false << 0 << S << int(TempFloor) << -15.0;

    // Magnus itself gives 50 from 110 % on: at -30 C, 109 % is -29.08226
    // (e = 0.55774, ln e = -0.58386), rounded to -30 with the 1 % minute
    // at 50 %; 110 % leaves the 0 C minute's -9.20166, rounded to -10.
    row("109 % at -30 C in the dew floor",
        Changes{set(F::Temperature, 44601, -30), set(F::Humidity, 44601, 109), set(F::Humidity, 44580, 50)})
        << 180 << 1 << kts << false << false << false << 0 << S << int(TempFloor) << -30.0;
    row("110 % at -30 C: Magnus's 50",
        Changes{set(F::Temperature, 44601, -30), set(F::Humidity, 44601, 110), set(F::Humidity, 44580, 50)})
        << 180 << 1 << kts << false << false << false << 0 << S << int(TempFloor) << -10.0;

    // Rain top steps.
    const QList<QPair<double, double>> rainTops = {{30, 30},   {30.5, 100},    {99.5, 100},  {100, 200}, {199.5, 200},
                                                   {200, 300}, {299.5, 300},   {300, 400},   {399.5, 400}, {400, 400},
                                                   {400.5, 400.5}, {999.5, 999.5}, {1000, 1000}, {1000.5, 1000}};
    for (const auto &[rain, top] : rainTops) {
        const QByteArray name = "rain top of " + QByteArray::number(rain) + " mm";
        row(name.constData(), at(F::Rain, rain)) << 180 << 1 << kts << false << false << true << 0 << S << int(RainTop)
                                                 << top;
    }
    row("rain top in inches: 1000 x 0.03937", at(F::Rain, 1000)) << 180 << 1 << kts << false << true << true << 0 << S
                                                                 << int(RainTop) << 39.37;
    // Rain drawn: above 1,000 and below 0 as 0.
    row("1000 mm drawn", at(F::Rain, 1000)) << 180 << 1 << kts << false << false << true << 44601 << B << 8 << 1000.0;
    row("1000.5 mm drawn as 0", at(F::Rain, 1000.5)) << 180 << 1 << kts << false << false << true << 44601 << B << 8
                                                     << 0.0;
    row("1000 mm in inches: 39.37", at(F::Rain, 1000)) << 180 << 1 << kts << false << true << true << 44601 << B << 8
                                                       << 39.37;
    row("0.5 mm drawn", at(F::Rain, 0.5)) << 180 << 1 << kts << false << false << true << 44601 << B << 8 << 0.5;
    row("-0.5 mm drawn as 0", at(F::Rain, -0.5)) << 180 << 1 << kts << false << false << true << 44601 << B << 8 << 0.0;

    // Barometer: above 850 in the floor, below 1,200 in the top; drawn as
    // 1,013 above 1,200.
    row("850 hPa not in the floor", at(F::Barometer, 850)) << 180 << 1 << kts << false << false << true << 0 << S
                                                           << int(PressureFloor) << 975.0;
    row("850.5 hPa in it", at(F::Barometer, 850.5)) << 180 << 1 << kts << false << false << true << 0 << S
                                                    << int(PressureFloor) << 830.5;
    row("1199.5 hPa in the top", at(F::Barometer, 1199.5)) << 180 << 1 << kts << false << false << true << 0 << S
                                                           << int(PressureTop) << 1204.5;
    row("1200 hPa not in it", at(F::Barometer, 1200)) << 180 << 1 << kts << false << false << true << 0 << S
                                                      << int(PressureTop) << 1020.0;
    row("1200 hPa drawn as it is", at(F::Barometer, 1200)) << 180 << 1 << kts << false << false << true << 44601 << T
                                                           << 5 << 225.0;
    row("1200.5 hPa drawn as 1,013", at(F::Barometer, 1200.5)) << 180 << 1 << kts << false << false << true << 44601
                                                               << T << 5 << 38.0;

    // Pressure top: raised to the floor + 45 only when below it. The
    // highest 1014.5 gives 1019.5, below 975 + 45; 1015.5 gives 1020.5.
    row("pressure top 1019.5 raised to 1020", at(F::Barometer, 1014.5)) << 180 << 1 << kts << false << false << true << 0
                                                                        << S << int(PressureTop) << 1020.0;
    row("pressure top 1020.5 kept", at(F::Barometer, 1015.5)) << 180 << 1 << kts << false << false << true << 0 << S
                                                              << int(PressureTop) << 1020.5;

    // Beaufort on the knots x 1.15: 40 kn is 46 mph, on the bound of
    // force 8; 27 kn is 31.05 mph, just past the bound of 31: force 7.
    row("40 kn: 46 mph, force 8", at(F::Gust, 40)) << 180 << 1 << bft << false << false << true << 44601 << T << 2
                                                   << 8.0;
    row("27 kn: 31.05 mph, force 7", at(F::Gust, 27)) << 180 << 1 << bft << false << false << true << 44601 << T << 2
                                                      << 7.0;

    // Gust top: only strictly between 28 and 30 becomes 30.
    row("gust top 28 stays", at(F::Gust, 28)) << 180 << 1 << kts << false << false << true << 0 << S << int(GustTop)
                                              << 28.0;
    row("gust top 58 kn in m/s: 29.85 becomes 30", at(F::Gust, 58)) << 180 << 1 << ms << false << false << true << 0 << S
                                                                    << int(GustTop) << 30.0;
    row("gust top 59 kn in m/s: 30.36541 stays", at(F::Gust, 59)) << 180 << 1 << ms << false << false << true << 0 << S
                                                                  << int(GustTop) << 30.36541;

    // In F a floor of 15 and above keeps the top: -9 C is 15.8 F, the top
    // stays 40 C = 104 F.
    row("F floor 15.8: the top stays", one(F::MinTemp, 0, -9)) << 180 << 1 << kts << true << false << true << 0 << S
                                                               << int(TempTop) << 104.0;

    // Chill of a calm minute: 35.74 + 0.6215 T(F). At 11.5 C: 68.49305 F =
    // 20.27392 C, not below 20, kept; at 10.5 C: 67.37435 F = 19.65242 C,
    // above the air and below 20: the air's.
    row("chill 20.27 C kept", at(F::Temperature, 11.5)) << 180 << 1 << kts << false << false << true << 44601 << B << 4
                                                        << 10.27392;
    row("chill 19.65 C: the air", at(F::Temperature, 10.5)) << 180 << 1 << kts << false << false << true << 44601 << B
                                                            << 4 << 0.5;
    row("chill 68.49 F kept", at(F::Temperature, 11.5)) << 180 << 1 << kts << true << false << true << 44601 << B << 4
                                                        << 54.49305;
    row("chill 67.37 F: the air's 50.9", at(F::Temperature, 10.5)) << 180 << 1 << kts << true << false << true << 44601
                                                                   << B << 4 << 36.9;
    // At -57 C in 100 kn (V^0.16 = 2.13654) the chill is -100.55744 C, past
    // -100: the air's -57. At -56.5 C it is -99.79000 and stays.
    row("chill below -100: the air", Changes{set(F::Temperature, 44601, -57), set(F::Gust, 44601, 100)})
        << 180 << 1 << kts << false << false << true << 44601 << B << 4 << -67.0;
    row("chill of -99.79 kept", Changes{set(F::Temperature, 44601, -56.5), set(F::Gust, 44601, 100)})
        << 180 << 1 << kts << false << false << true << 44601 << B << 4 << -109.79000;

    // Dew point and temperature beyond 100 either way are drawn as 0; at 1 %
    // the dew point is the air.
    const double airs[] = {-100.5, -99.5, 99.5, 100.5};
    for (double air : airs) {
        const double drawn = std::fabs(air) > 100 ? -10.0 : air - 10;
        const QByteArray dew = "dew point of " + QByteArray::number(air) + " C";
        row(dew.constData(), Changes{set(F::Temperature, 44601, air), set(F::Humidity, 44601, 1)})
            << 180 << 1 << kts << false << false << true << 44601 << B << 6 << drawn;
        const QByteArray temp = "air of " + QByteArray::number(air) + " C";
        row(temp.constData(), at(F::Temperature, air)) << 180 << 1 << kts << false << false << true << 44601 << B << 7
                                                       << drawn;
    }
    // 2 % is Magnus's: e = 0.24521, ln e = -1.40566, -37.52429 C.
    row("2 %: Magnus", at(F::Humidity, 2)) << 180 << 1 << kts << false << false << true << 44601 << B << 6 << -47.52429;

    row("solar 1499.5", at(F::Solar, 1499.5)) << 180 << 1 << kts << false << false << true << 44601 << B << 2 << 1499.5;
    row("solar 1500.5: 1,500", at(F::Solar, 1500.5)) << 180 << 1 << kts << false << false << true << 44601 << B << 2
                                                     << 1500.0;

    // The mean of minutes i - 10 to i: 11 kn at 44490 only.
    row("mean at 44489: 44490 not yet in") << 180 << 1 << kts << false << false << true << 44489 << T << 3 << 0.0;
    row("mean at 44490: its own minute in") << 180 << 1 << kts << false << false << true << 44490 << T << 3 << 1.0;
    row("mean at 44501: 44490 past") << 180 << 1 << kts << false << false << true << 44501 << T << 3 << 0.0;
    // The direction of minutes i - 10 to i - 1: one calm minute at 180
    // among nine at 90: E = 9, N = -1, 90 - asin(-0.110432) = 96.34019.
    row("direction at 44620: 44620 not in", one(F::Direction, 44620, 180))
        << 180 << 1 << kts << false << false << true << 44620 << D << 2 << 90.0;
    row("direction at 44621: 44620 the last", one(F::Direction, 44620, 180))
        << 180 << 1 << kts << false << false << true << 44621 << D << 2 << 96.34019;
    row("direction at 44630: 44620 the first", one(F::Direction, 44620, 180))
        << 180 << 1 << kts << false << false << true << 44630 << D << 2 << 96.34019;
    row("direction at 44631: 44620 past", one(F::Direction, 44620, 180))
        << 180 << 1 << kts << false << false << true << 44631 << D << 2 << 90.0;

    // North edge: ten minutes at one direction, then one of 255 kn that
    // pulls the mean of the next column across; the nine calm ones weigh
    // 1 each. Ten minutes at 20 give 20.0000 (rounded 20), at 340
    // 339.99994 (rounded 340).
    // A wind from the north-west is reached from the west, half an hour at
    // 250 first, and not across north, where the line would stay at its edge.
    auto edge = [](int before, int heavy) {
        Changes c{{F::Direction, 44590, 44609, double(before)}, set(F::Direction, 44610, heavy),
                  set(F::Speed, 44610, 255)};
        if (before > 270)
            c.prepend({F::Direction, 44560, 44589, 250.0});
        return c;
    };
    row("after 20, a mean of 340.29198 is drawn at 1", edge(20, 339))
        << 180 << 1 << kts << false << false << true << 44611 << D << 2 << 1.0;
    row("after 20, 339.31824 as it is", edge(20, 338)) << 180 << 1 << kts << false << false << true << 44611 << D << 2
                                                       << 339.31824;
    row("after 21, 340.31824 as it is", edge(21, 339)) << 180 << 1 << kts << false << false << true << 44611 << D << 2
                                                       << 340.31824;
    row("after 340, a mean of 19.70795 is drawn at 359", edge(340, 21))
        << 180 << 1 << kts << false << false << true << 44611 << D << 2 << 359.0;
    row("after 340, 20.68169 as it is", edge(340, 22)) << 180 << 1 << kts << false << false << true << 44611 << D << 2
                                                       << 20.68169;
    row("after 339, 19.68169 as it is", edge(339, 21)) << 180 << 1 << kts << false << false << true << 44611 << D << 2
                                                       << 19.68169;
    // A steady wind at the bound, reached in one column: one strong minute
    // at 44600 holds the column of 44610 near it (18.73457 after 20 against
    // nine at 340, 341.26536 after 340 against nine at 20), and the column
    // of 44611 takes the mean of 44601 to 44610 alone. Ten minutes at 340
    // come back as 339.99994 and at 20 as 20.00000000000001, each at its
    // bound all the same.
    auto turn = [](int before, int after, int last) {
        Changes c{{F::Direction, 44590, 44600, double(before)}, set(F::Speed, 44600, 255),
                  {F::Direction, 44601, 44609, double(after)}, set(F::Direction, 44610, last)};
        if (before > 270)
            c.prepend({F::Direction, 44560, 44589, 250.0});
        return c;
    };
    row("after 19, a steady 340 is drawn at 1", turn(20, 340, 340))
        << 180 << 1 << kts << false << false << true << 44611 << D << 2 << 1.0;
    row("after 19, 339.89994 as it is", turn(20, 340, 339))
        << 180 << 1 << kts << false << false << true << 44611 << D << 2 << 339.89994;
    row("after 341, a steady 20 is drawn at 359", turn(340, 20, 20))
        << 180 << 1 << kts << false << false << true << 44611 << D << 2 << 359.0;
    row("after 341, 20.10000 as it is", turn(340, 20, 21))
        << 180 << 1 << kts << false << false << true << 44611 << D << 2 << 20.1;
    // Ten minutes at 180 give 180.00003: the opposite, 360.00003, is above
    // 360 and wraps to 0.00003, which after an opposite of 340 or more is
    // drawn at the edge, 359.
    row("opposite above 360 wraps, at the edge", Changes{{F::Direction, 44590, 44610, 180.0}})
        << 180 << 1 << kts << false << false << true << 44611 << D << 3 << 359.0;
    // The opposite, d + 180, keeps to the same edge rule against the
    // previous opposite. Half an hour at 250 first, so that the opposite of
    // 200 (20) is reached from above and not across north.
    auto oppositeEdge = [](int before, int heavy) {
        return Changes{{F::Direction, 44560, 44589, 250.0}, {F::Direction, 44590, 44609, double(before)},
                       set(F::Direction, 44610, heavy), set(F::Speed, 44610, 255)};
    };
    row("opposite after 20: 340.29204 is drawn at 1", oppositeEdge(200, 159))
        << 180 << 1 << kts << false << false << true << 44611 << D << 3 << 1.0;
    row("opposite after 20: 339.31830 as it is", oppositeEdge(200, 158))
        << 180 << 1 << kts << false << false << true << 44611 << D << 3 << 339.31830;
    row("opposite after 21: 340.31830 as it is", oppositeEdge(201, 159))
        << 180 << 1 << kts << false << false << true << 44611 << D << 3 << 340.31830;
    row("opposite after 340: 19.70796 is drawn at 359", edge(160, 201))
        << 180 << 1 << kts << false << false << true << 44611 << D << 3 << 359.0;
    row("opposite after 340: 20.68170 as it is", edge(160, 202))
        << 180 << 1 << kts << false << false << true << 44611 << D << 3 << 20.68170;
    row("opposite after 339: 19.68170 as it is", edge(159, 201))
        << 180 << 1 << kts << false << false << true << 44611 << D << 3 << 19.68170;
}

void TestHistoryChart::handMadeHistory()
{
    QFETCH(Changes, changes);
    QFETCH(int, span);
    QFETCH(int, offset);
    QFETCH(int, wind);
    QFETCH(bool, fahrenheit);
    QFETCH(bool, inches);
    QFETCH(bool, useMin);
    QFETCH(int, minute);
    QFETCH(int, series);
    QFETCH(int, channel);
    QFETCH(double, expected);

    static const std::unique_ptr<THistoryRecord> handMade = handMadeRecord();
    auto data = std::make_unique<THistoryRecord>(*handMade);
    auto extra = std::make_unique<THistoryExtraRecord>();
    TickedUnits units;
    units.wind = WindUnit(wind);
    units.celsius = !fahrenheit;
    units.rainInches = inches;
    units.baro = inches ? BaroUnit::Inches : BaroUnit::Hpa;
    GraphOptions options;
    options.spanMinutes = span;
    options.spanOffset = offset;
    options.useMinTemp = useMin;
    options.minTemp = -10;
    options.plotSolar = true;
    apply(changes, *data, *extra, options);
    GraphRecords out;
    buildGraphRecords(*data, *extra, units, options, out);

    double actual = NaN;
    if (series == Scale) {
        const GraphScales &s = out.scales;
        const double fields[] = {s.tempFloor, s.tempTop, s.rainTop, s.gustTop, s.pressureFloor, s.pressureTop};
        actual = fields[channel];
    } else {
        // Every column of these spans is drawn, so record k - 1 is column k.
        QCOMPARE(int(out.bottom.size()), chartColumns);
        int column = 0;
        for (int k = 1; k <= chartColumns && !column; ++k)
            if (columnMinute(span, offset, k) == minute)
                column = k;
        QVERIFY2(column, "the minute is not drawn in this span");
        const auto &records = series == Bottom ? out.bottom : series == Top ? out.top : out.direction;
        actual = records[size_t(column - 1)][size_t(channel - 1)];
    }
    QVERIFY2(std::fabs(actual - expected) < 0.0001,
             qPrintable(QString("%1, expected %2").arg(actual, 0, 'f', 5).arg(expected, 0, 'f', 5)));
}

QTEST_MAIN(TestHistoryChart)
#include "tst_historychart.moc"
