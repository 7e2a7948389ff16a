#include "inkruns.h"
#include "instruments/trendrecorder.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

constexpr float NaNf = std::numeric_limits<float>::quiet_NaN();
constexpr float inff = std::numeric_limits<float>::infinity();
const QColor ink(0, 255, 0);

// A recorder drawing one channel (3) in pure green on black, nothing else.
struct Bench {
    TrendRecorder w;
    Bench()
    {
        w.resize(200, 120);
        w.setOptions({});
        w.setBackgroundColor(Qt::black);
        for (int c = 1; c <= TrendRecorder::channelCount; ++c)
            w.setChannelVisible(c, c == 3);
        w.setChannelColor(3, ink);
    }
    void add(float v, int channel = 3)
    {
        TrendRecorder::Values r{};
        r[size_t(channel - 1)] = v;
        w.addRecord(r);
    }
    QImage image()
    {
        QImage img(w.size(), QImage::Format_RGB32);
        img.fill(Qt::black);
        w.render(&img);
        return img;
    }
    // Rows in column x that carry the ink, top to bottom.
    static QList<int> inkRows(const QImage &img, int x)
    {
        QList<int> rows;
        for (int y = 0; y < img.height(); ++y)
            if (img.pixelColor(x, y) == ink)
                rows << y;
        return rows;
    }
    int column(int record) const { return int(std::floor(w.xOfRecord(record))); }
};

} // namespace

class TestTrendRecorder : public QObject
{
    Q_OBJECT
private slots:
    void addedValueGetsAbsoluteFloor_data();
    void addedValueGetsAbsoluteFloor();
    void nonFiniteValuesAreNeverPainted();
    void outOfRangeValues_data();
    void outOfRangeValues();
    void capacityDropsOldestAndMovesCursor();
    void cursorFollowsMouseOnRecords();
    void loadedRecordsAreKeptAsGiven();
    void emptyOrReversedRangeDraws_data();
    void emptyOrReversedRangeDraws();
    void fillChannelFillsDownToBottom();
    void axisTextsStayWhole();
    void unitAlwaysDrawn_data();
    void unitAlwaysDrawn();
};

// The caller passes value - |from| and the recorder adds |from| back, so the
// true value is what is drawn and read: for a negative floor a recorder that
// added the signed floor would draw and read 2*|from| too low.
void TestTrendRecorder::addedValueGetsAbsoluteFloor_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("trueValue");
    QTest::addColumn<double>("fraction");
    QTest::newRow("temperature, floor below 0") << -10.0 << 30.0 << 20.0 << 0.75;
    QTest::newRow("temperature in F, floor above 0") << 10.0 << 90.0 << 50.0 << 0.5;
    QTest::newRow("barometer") << 995.0 << 1040.0 << 1013.0 << 0.4;
    QTest::newRow("range from 0") << 0.0 << 50.0 << 10.0 << 0.2;
    QTest::newRow("value under the floor") << -20.0 << 20.0 << -20.0 << 0.0;
}

void TestTrendRecorder::addedValueGetsAbsoluteFloor()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, trueValue);
    QFETCH(double, fraction);
    Bench b;
    b.w.setRange(3, from, to);
    for (int i = 0; i < 40; ++i)
        b.add(float(trueValue - std::fabs(from)));
    b.w.setCursorRecord(20);
    QCOMPARE(b.w.cursorValue(3), trueValue);

    const QImage img = b.image();
    const QRectF plot = b.w.plotRect();
    const QList<int> rows = Bench::inkRows(img, b.column(20));
    QCOMPARE(rows.size(), 1);
    const double top = plot.top();
    const double bottom = plot.bottom() - 1;
    const double drawn = (bottom - rows.first()) / (bottom - top);
    QVERIFY2(std::fabs(drawn - fraction) * (bottom - top) <= 1.0,
             qPrintable(QStringLiteral("drawn at %1 of the height").arg(drawn)));
}

void TestTrendRecorder::nonFiniteValuesAreNeverPainted()
{
    Bench b;
    b.w.setRange(3, 0, 100);
    const float values[] = {50, 50, NaNf, 50, 50, inff, 50, 50, -inff, 50, 50};
    for (float v : values)
        b.add(v);
    const QImage img = b.image();
    for (int i = 0; i < int(std::size(values)); ++i) {
        const bool finite = std::isfinite(values[i]);
        QVERIFY2(Bench::inkRows(img, b.column(i)).isEmpty() == !finite, qPrintable(QString::number(i)));
    }
    QVERIFY(std::isnan(b.w.recordValue(2, 3)));
}

// A value past the range lies beyond the plot: the line leaves through the
// edge and comes back (a one-record spike reaches the top). A channel that
// hides such values breaks its line there instead: a run of them ending in an
// in-range value leaves no line from the edge down to it.
void TestTrendRecorder::outOfRangeValues_data()
{
    QTest::addColumn<bool>("hide");
    QTest::addColumn<float>("outside");
    QTest::addColumn<bool>("lineFromEdge");
    QTest::newRow("drawn, above") << false << 5000.0f << true;
    QTest::newRow("drawn, below") << false << -5000.0f << true;
    QTest::newRow("hidden, above") << true << 5000.0f << false;
    QTest::newRow("hidden, below") << true << -5000.0f << false;
}

void TestTrendRecorder::outOfRangeValues()
{
    QFETCH(bool, hide);
    QFETCH(float, outside);
    QFETCH(bool, lineFromEdge);
    Bench b;
    b.w.setRange(3, 0, 100);
    b.w.setHidesOutOfRange(3, hide);
    // Out of range, then in range in the middle for the rest.
    for (int i = 0; i < 40; ++i)
        b.add(i < 20 ? outside : 50);
    const QImage img = b.image();
    const QRectF plot = b.w.plotRect();
    const int edgeRow = outside > 0 ? int(plot.top()) : int(plot.bottom()) - 1;
    QVERIFY(!Bench::inkRows(img, b.column(5)).contains(edgeRow));
    const QList<int> where = Bench::inkRows(img, b.column(19)) + Bench::inkRows(img, b.column(20));
    QCOMPARE(where.contains(edgeRow), lineFromEdge);
    // The in-range part is drawn either way, and the value reads back as given.
    QVERIFY(!Bench::inkRows(img, b.column(30)).isEmpty());
    QCOMPARE(b.w.recordValue(5, 3), double(outside));
}

void TestTrendRecorder::capacityDropsOldestAndMovesCursor()
{
    Bench b;
    QCOMPARE(b.w.capacity(), 600);
    for (int i = 0; i < 600; ++i)
        b.add(float(i));
    b.w.setCursorRecord(3);
    QSignalSpy moved(&b.w, &TrendRecorder::newCursorPos);
    for (int i = 600; i < 605; ++i)
        b.add(float(i));
    QCOMPARE(b.w.recordCount(), 600);
    QCOMPARE(b.w.recordValue(0, 3), 5.0);
    QCOMPARE(b.w.recordValue(599, 3), 604.0);
    // The cursor's record was dropped: it has no record now, and says so.
    QCOMPARE(b.w.cursorRecord(), -1);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first().first().toInt(), -1);
}

void TestTrendRecorder::cursorFollowsMouseOnRecords()
{
    Bench b;
    b.w.setOptions(TrendRecorder::CursorLine);
    b.w.setRecordSpacing(4);
    for (int i = 0; i < 10; ++i)
        b.add(float(i * 10));
    b.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.w));
    QSignalSpy moved(&b.w, &TrendRecorder::newCursorPos);
    const int y = b.w.height() / 2;
    // Nearest record to the pointer; past the last record stays on the last.
    QTest::mouseMove(&b.w, QPoint(int(b.w.xOfRecord(6)) + 1, y));
    QCOMPARE(b.w.cursorRecord(), 6);
    QCOMPARE(b.w.cursorValue(3), 60.0);
    QTest::mouseMove(&b.w, QPoint(int(b.w.xOfRecord(6)) + 2, y - 5));
    QTest::mouseMove(&b.w, QPoint(b.w.width() - 4, y));
    QCOMPARE(b.w.cursorRecord(), 9);
    QCOMPARE(moved.count(), 2);
    b.w.clearRecords();
    QCOMPARE(b.w.cursorRecord(), -1);
    QVERIFY(std::isnan(b.w.cursorValue(3)));
}

// Records from a file already hold what is to be drawn: no floor is added.
void TestTrendRecorder::loadedRecordsAreKeptAsGiven()
{
    Bench b;
    b.w.setCapacity(3);
    b.w.setRange(3, -10, 30);
    std::vector<TrendRecorder::Record> loaded(5);
    for (int i = 0; i < 5; ++i) {
        loaded[size_t(i)].values[2] = float(i);
        loaded[size_t(i)].msecs = 1000 * i;
    }
    b.w.setRecords(loaded);
    QCOMPARE(b.w.recordCount(), 3);
    QCOMPARE(b.w.recordValue(0, 3), 2.0);
    QCOMPARE(b.w.record(2).msecs, qint64(4000));
}

void TestTrendRecorder::emptyOrReversedRangeDraws_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("empty range") << 5.0 << 5.0 << true;
    QTest::newRow("reversed range") << 100.0 << 0.0 << true;
    QTest::newRow("NaN range") << double(NaNf) << double(NaNf) << true;
}

void TestTrendRecorder::emptyOrReversedRangeDraws()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(bool, drawn);
    Bench b;
    b.w.setRange(3, from, to);
    for (int i = 0; i < 5; ++i)
        b.add(0.0f);
    QCOMPARE(!Bench::inkRows(b.image(), b.column(2)).isEmpty(), drawn);
}

void TestTrendRecorder::fillChannelFillsDownToBottom()
{
    Bench b;
    b.w.setRange(3, 0, 100);
    for (int i = 0; i < 20; ++i)
        b.add(50);
    const int lineOnly = int(Bench::inkRows(b.image(), b.column(10)).size());
    b.w.setFillChannelNo(3);
    const QList<int> filled = Bench::inkRows(b.image(), b.column(10));
    Bench floorLine;
    floorLine.w.setRange(3, 0, 100);
    for (int i = 0; i < 20; ++i)
        floorLine.add(0);
    const QList<int> zero = Bench::inkRows(floorLine.image(), floorLine.column(10));
    QCOMPARE(lineOnly, 1);
    // From the line down to where a value at the floor is drawn, and no further.
    QCOMPARE(zero.size(), 1);
    QCOMPARE(filled.last(), zero.first());
    QVERIFY(std::abs(filled.size() - int(b.w.plotRect().height() / 2)) <= 2);
}

// The scale's figures, its unit and the time labels come out whole, inside
// the panel, none drawn over another (the lightning window's chart: a first
// label at the left edge, the top figure and the unit had all been cut).
void TestTrendRecorder::axisTextsStayWhole()
{
    Bench b;
    b.w.resize(320, 200);
    b.w.setOptions(TrendRecorder::ValueScale | TrendRecorder::TimeAxis);
    b.w.setScaleChannel(3);
    b.w.setRange(3, 0, 100);
    const qint64 start = QDateTime(QDate(2026, 6, 14), QTime(1, 19)).toMSecsSinceEpoch();
    for (int i = 0; i < 200; ++i)
        b.w.addRecord(TrendRecorder::Values{}, start + i * 60000);
    const QImage plain = b.image();
    b.w.setValueUnit(3, QStringLiteral("counts"));
    const QImage withUnit = b.image();
    const QRectF plot = b.w.plotRect();
    const QFontMetricsF fm(b.w.font());
    auto lit = [](const QImage &img, int x, int y) { return img.pixelColor(x, y) != QColor(Qt::black); };

    // Time labels: every one as wide as a whole "HH:mm".
    const int band = int(plot.bottom()) + 2;
    const auto labels = inkRuns(0, plain.width(), 5, [&](int x) {
        for (int y = band; y < plain.height() - 2; ++y)
            if (lit(plain, x, y) && x < plot.right())
                return true;
        return false;
    });
    QVERIFY(labels.size() >= 2);
    for (const auto &[left, right] : labels)
        QVERIFY2(right - left + 1 >= fm.horizontalAdvance(QStringLiteral("00:00")) * 0.8,
                 qPrintable(QStringLiteral("label at %1..%2 is cut").arg(left).arg(right)));

    // Scale figures: all of one height, the top one included.
    const int columnLeft = int(std::ceil(plot.right())) + 2;
    auto figureRows = [&](const QImage &img) {
        // Inside the panel's bevel and its inner line.
        return inkRuns(3, img.height() - 3, 2, [&](int y) {
            for (int x = columnLeft; x < img.width() - 2; ++x)
                if (lit(img, x, y))
                    return true;
            return false;
        });
    };
    const auto figures = figureRows(plain);
    QCOMPARE(figures.size(), b.w.gridSteps() + 1);
    const int h = figures.last().second - figures.last().first;
    for (const auto &[top, bottom] : figures)
        QVERIFY2(std::abs((bottom - top) - h) <= 1, qPrintable(QStringLiteral("figure at row %1 is cut").arg(top)));

    // The unit: drawn, inside the panel, and nowhere over a figure.
    int unitPixels = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != withUnit.pixel(x, y)) {
                ++unitPixels;
                QVERIFY2(x >= columnLeft && x < plain.width() - 2 && y >= 2 && y < plain.height() - 2,
                         qPrintable(QStringLiteral("unit ink at %1,%2 outside its column").arg(x).arg(y)));
                QVERIFY2(!lit(plain, x, y), qPrintable(QStringLiteral("unit over a figure at %1,%2").arg(x).arg(y)));
            }
    QVERIFY(unitPixels > 20);
}

// However little room the figures leave (a short chart, or a tall font such
// as a Japanese desktop's), the scale keeps its unit: drawn in the column,
// clear of every figure, smaller or in a figure's place where it must.
void TestTrendRecorder::unitAlwaysDrawn_data()
{
    QTest::addColumn<int>("height");
    // From room for a whole line under the top figure, through room for
    // the letters only and for smaller letters, to a figure giving way
    // (where each change comes depends on the face).
    QTest::newRow("200 pixels") << 200;
    QTest::newRow("150 pixels") << 150;
    QTest::newRow("132 pixels") << 132;
    QTest::newRow("100 pixels") << 100;
}

void TestTrendRecorder::unitAlwaysDrawn()
{
    QFETCH(int, height);
    Bench b;
    b.w.resize(320, height);
    b.w.setOptions(TrendRecorder::ValueScale);
    b.w.setScaleChannel(3);
    b.w.setRange(3, 0, 100);
    b.add(50);
    const QImage plain = b.image();
    b.w.setValueUnit(3, QStringLiteral("counts"));
    const QImage withUnit = b.image();
    const int columnLeft = int(std::ceil(b.w.plotRect().right())) + 2;
    auto columnRuns = [&](const QImage &img) {
        return inkRuns(3, img.height() - 3, 0, [&](int y) {
            for (int x = columnLeft; x < img.width() - 3; ++x)
                if (img.pixelColor(x, y) != QColor(Qt::black))
                    return true;
            return false;
        });
    };
    const auto figures = columnRuns(plain);
    QCOMPARE(figures.size(), b.w.gridSteps() + 1);
    int figureHeight = 0;
    for (const auto &[top, bottom] : figures)
        figureHeight = std::max(figureHeight, bottom - top + 1);
    const auto texts = columnRuns(withUnit);
    QVERIFY(withUnit != plain);
    // The unit is a text of its own, or stands where one figure stood.
    QVERIFY2(texts.size() >= figures.size(), qPrintable(QString::number(texts.size())));
    // None touches another: a unit drawn over or against a figure would
    // make one taller run of the two.
    for (const auto &[top, bottom] : texts)
        QVERIFY2(bottom - top + 1 <= figureHeight + 1, qPrintable(QStringLiteral("rows %1..%2").arg(top).arg(bottom)));
}

QTEST_MAIN(TestTrendRecorder)
#include "tst_trendrecorder.moc"
