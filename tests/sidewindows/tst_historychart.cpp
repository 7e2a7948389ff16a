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
    buildGraphRecords(*data, *extra, GraphUnits{}, options, out);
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
    GraphUnits units;
    units.celsius = !fahrenheit;
    units.fahrenheit = fahrenheit;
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
    buildGraphRecords(*d, *extra, GraphUnits{}, o, out);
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
            GraphUnits units;
            units.celsius = !fahrenheit;
            units.fahrenheit = fahrenheit;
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
    buildGraphRecords(*d, *e, GraphUnits{}, o, out);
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
    QTest::newRow("kPa") << graphBaroText(1013.2, GraphBaroUnit::Kpa) << "101.3 kPa";
    QTest::newRow("hPa") << graphBaroText(995.0, GraphBaroUnit::Hpa) << "995.0 hPa";
    QTest::newRow("mb") << graphBaroText(1001.24, GraphBaroUnit::Mb) << "1001.2 mb";
    QTest::newRow("inches of mercury") << graphBaroText(29.9212, GraphBaroUnit::Inches) << "29.921 in.";
    QTest::newRow("knots, no decimals, padded") << graphWindText(5, GraphWindUnit::Knots) << " 5 kts";
    QTest::newRow("Beaufort") << graphWindText(4, GraphWindUnit::Beaufort) << "4.0 Bft";
    QTest::newRow("mph") << graphWindText(12.34, GraphWindUnit::Mph) << "12.3 mph";
    QTest::newRow("m/s") << graphWindText(3.0, GraphWindUnit::Ms) << "3.0 m/s";
    QTest::newRow("km/h") << graphWindText(20.0, GraphWindUnit::Kmh) << "20.0 kmh";
    QTest::newRow("C") << graphTempText(-3.24, false) << "-3.2 °C";
    QTest::newRow("F") << graphTempText(68.0, true) << "68.0 °F";
    QTest::newRow("rain mm") << graphRainText(2.0, false) << "2.0 mm";
    QTest::newRow("rain inches") << graphRainText(0.5, true) << "0.50 in.";
    QTest::newRow("humidity") << graphNumber(7, 0) + " %" << " 7 %";
    QTest::newRow("solar") << graphNumber(812.6, 0) + " wm2" << "813 wm2";
    QTest::newRow("not a number") << graphNumber(NaN, 1) << "---";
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

QTEST_MAIN(TestHistoryChart)
#include "tst_historychart.moc"
