/*
 * Tests the instrument widgets through their public setters and pictures rendered to images.
 * Gauges must keep the value they are given but draw it clamped, keep their min/max markers on
 * finite values, and paint something for any range, however degenerate. Setters must not repaint
 * for an unchanged state, a RepaintPacer must hold back repaints within a frame, and a cached face
 * must look exactly like a freshly built instrument or a straight paint at several device pixel
 * ratios, while being reused across records. The helpers in the anonymous namespace build
 * instruments by name, wrap them in subclasses that reach protected members, and render or count
 * what they draw.
 */
#include "instruments/compass.h"
#include "instruments/geardial.h"
#include "instruments/hmeter.h"
#include "instruments/led.h"
#include "instruments/meter270.h"
#include "instruments/minitrend.h"
#include "instruments/repaintpacer.h"
#include "instruments/rockerswitch.h"
#include "instruments/thermometer.h"
#include "instruments/vbar.h"
#include "instruments/vmeter.h"
#include "instruments/vslider.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Exposes what a gauge draws, so clamping is checked without reading pixels.
class ProbeGauge : public Gauge
{
public:
    using Gauge::drawnValue;
    using Gauge::paintInBands;
};

// Identity wrapper, the default for makeInstrument, so it builds the plain type; passing
// StraightPainted or FaceCounting builds that subclass of the same instrument instead.
template <class T>
using AsItIs = T;

// Makes the instrument that a test row names, as W<type>, and hands it to
// use; false for a name of no instrument.
template <template <class> class W = AsItIs, class Use>
bool makeInstrument(const QString &type, Use use)
{
    // Names are compared exactly; the instrument is created with new and handed to use, which has
    // to take ownership of it.
    if (type == "Meter270")
        use(new W<Meter270>);
    else if (type == "Thermometer")
        use(new W<Thermometer>);
    else if (type == "HMeter")
        use(new W<HMeter>);
    else if (type == "VMeter")
        use(new W<VMeter>);
    else if (type == "VBar")
        use(new W<VBar>);
    else if (type == "VSlider")
        use(new W<VSlider>);
    else if (type == "Compass")
        use(new W<Compass>);
    else if (type == "GearDial")
        use(new W<GearDial>);
    else
        return false;
    // True once an instrument has been made and handed over; Led and MiniTrend are not in this
    // chain and give false.
    return true;
}

// The callback takes a Gauge pointer, so every type in the chain must derive from Gauge; for an
// unknown name g stays null and the caller gets a null pointer.
std::unique_ptr<Gauge> makeGauge(const QString &type)
{
    std::unique_ptr<Gauge> g;
    makeInstrument(type, [&](Gauge *made) { g.reset(made); });
    return g;
}

// Resizing to the size hint first gives every picture of one type the same size, so pictures can
// be compared; the transparent fill leaves unpainted pixels at alpha 0 for paintedPixels.
QImage renderOf(QWidget &w)
{
    if (w.size() != w.sizeHint())
        w.resize(w.sizeHint());
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w.render(&img);
    return img;
}

// Counts pixels whose alpha is not zero; reading each scan line as QRgb holds for the 32-bit
// premultiplied format that renderOf and pictureOf produce.
int paintedPixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(line[x]) != 0;
    }
    return n;
}

// NaN never equals itself, so a plain == would fail every row whose value or expectation is NaN.
bool sameDouble(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}


// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // The filter is installed on construction and returns false, so the widget still receives and
    // handles every paint it is counted for.
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Overloads the two-argument makeInstrument by arity: Led and MiniTrend are not gauges and are
// made here, anything else goes to makeGauge and is null for an unknown name.
std::unique_ptr<QWidget> makeInstrument(const QString &type)
{
    if (type == "Led")
        return std::make_unique<Led>();
    if (type == "MiniTrend")
        return std::make_unique<MiniTrend>();
    return makeGauge(type);
}

// Gives the instrument one of two states (variant 0 or 1) of one thing it draws.
void setDrawn(QWidget *w, const QString &what, int variant)
{
    // Any variant other than 1 gives the first state.
    const bool one = variant == 1;
    // Font and size apply to any widget, so they are tried before the type-specific names; an
    // unmatched name leaves the widget untouched.
    if (what == "font") {
        QFont f = w->font();
        f.setItalic(one);
        w->setFont(f);
    } else if (what == "size") {
        // Variant 1 grows the widget by 14 by 40 pixels over its size hint.
        w->resize(w->sizeHint() + (one ? QSize(14, 40) : QSize(0, 0)));
    } else if (auto *g = qobject_cast<Gauge *>(w)) {
        // Each pair differs in what it draws, e.g. 12.5 against 13, or NaN against 5. "set point"
        // and "mirrored" cast without a check, so callers pair them only with a Compass and a
        // VMeter respectively.
        if (what == "value")
            g->setValue(one ? 13.0 : 12.5);
        else if (what == "missing value")
            g->setValue(one ? 5.0 : NaN);
        else if (what == "range")
            g->setRange(-10, one ? 60 : 40);
        else if (what == "range end")
            g->setValueTo(one ? 60 : 40);
        else if (what == "unit")
            g->setValueUnit(one ? QStringLiteral("°F") : QStringLiteral("°C"));
        else if (what == "caption")
            g->setName1(one ? QStringLiteral("Dew") : QStringLiteral("Wind chill"));
        else if (what == "marker")
            g->setMaxMarker(one ? 30 : 20);
        else if (what == "markers shown")
            g->setMarkersVisible(one);
        else if (what == "colour")
            g->setScaleColor(one ? Qt::yellow : Qt::white);
        else if (what == "set point")
            static_cast<Compass *>(g)->setValueShould(one ? 200 : 90);
        else if (what == "mirrored")
            static_cast<VMeter *>(g)->setMirrored(one);
        else if (what == "caption 2")
            g->setName2(one ? QStringLiteral("temp.") : QString());
        else if (what == "value box colour")
            g->setValueBevelColor(one ? Qt::white : Qt::black);
        else if (what == "bevel colour")
            g->setOuterBevelColor(one ? Qt::darkBlue : QColor(60, 60, 60));
        else if (what == "scale number colour")
            g->setScaleFontColor(one ? Qt::cyan : Qt::green);
        else if (what == "unit colour")
            g->setUnitFontColor(one ? Qt::cyan : Qt::green);
        else if (what == "reading in unit")
            g->setValueUnit(one ? QStringLiteral("1013.2 hPa") : QStringLiteral("998.7 hPa"));
    } else if (auto *led = qobject_cast<Led *>(w)) {
        // The lamp and its caption, for Led rows.
        if (what == "checked")
            led->setChecked(one);
        else if (what == "caption")
            led->setCaption(one ? QStringLiteral("data in") : QStringLiteral("no data"));
        else if (what == "caption colour")
            led->setFontColor(one ? Qt::yellow : Qt::white);
        else if (what == "lamp colour")
            led->setLedColor(one ? QColor(255, 60, 40) : QColor(40, 255, 40));
    } else if (auto *trend = qobject_cast<MiniTrend *>(w)) {
        // For MiniTrend the range and colour act on channel 1, the unit on channel 2.
        if (what == "range")
            trend->setValueTo(1, one ? 60 : 40);
        else if (what == "unit")
            trend->setValueUnit(2, one ? QStringLiteral("%") : QStringLiteral("°C"));
        else if (what == "colour")
            trend->setSignalColor(1, one ? Qt::yellow : Qt::red);
        else if (what == "time scale")
            trend->setTimeScale(one ? 20 : 10);
    }
}

// The widget alone, without a window background, at a device pixel ratio.
QImage pictureOf(QWidget &w, qreal ratio)
{
    // The image is ratio times the logical size, rounded by toSize, and carries the ratio so
    // render paints in logical coordinates; DrawChildren without DrawWindowBackground keeps only
    // what the widget itself paints.
    QImage img((QSizeF(w.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::transparent);
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Paints face and value straight onto the image, bypassing the cached face.
template <class T>
class StraightPainted : public T
{
public:
    // Face first, then value over it, with no cache in between, at the same origin and image setup
    // as pictureOf so the two can be compared pixel for pixel.
    QImage picture(qreal ratio) const
    {
        QImage img((QSizeF(this->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        this->paintFace(p);
        this->paintValue(p);
        return img;
    }
};

// Counts the faces an instrument builds.
template <class T>
class FaceCounting : public T
{
public:
    // Mutable because paintFace is const; each call adds one.
    mutable int faces = 0;

protected:
    // Counts, then delegates, so what is drawn is unchanged.
    void paintFace(QPainter &p) const override
    {
        ++faces;
        T::paintFace(p);
    }
};

// A widget that remembers the value it showed at its last paint.
class ValuePainter : public QWidget
{
public:
    // value is what the next paint should show; painted is -1 until the first paint.
    int value = 0;
    int painted = -1;
    int paints = 0;

protected:
    // Draws nothing: it only records which value was current when the paint arrived and how many
    // paints there were.
    void paintEvent(QPaintEvent *) override
    {
        painted = value;
        ++paints;
    }
};

} // namespace

// Each slot with a _data partner runs once per row of that table.
class TestInstruments : public QObject
{
    Q_OBJECT

private slots:
    void valueKeptButDrawnClamped_data();
    void valueKeptButDrawnClamped();
    void needleStopsAtRangeEnd_data();
    void needleStopsAtRangeEnd();
    void markersFollowValues_data();
    void markersFollowValues();
    void paintsWithoutFault_data();
    void paintsWithoutFault();
    void noRepaintWhenNothingChanges_data();
    void noRepaintWhenNothingChanges();
    void pacedWindowPaintsOncePerFrame();
    void heldRepaintTakesWhatChangesBeforeIt();
    void cachedFaceFollowsChanges_data();
    void cachedFaceFollowsChanges();
    void rangeSwitchedBackShowsTheLookOfNow_data();
    void rangeSwitchedBackShowsTheLookOfNow();
    void cachedFaceMatchesStraightPaint_data();
    void cachedFaceMatchesStraightPaint();
    void recordsReuseTheFace_data();
    void recordsReuseTheFace();
    void fillInBandsMatchesOneFill_data();
    void fillInBandsMatchesOneFill();

    void trendDropsSamplesOlderThanTimeScale();
    void trendCapsSamplesPerChannel();
    void trendClockSetBackDropsLaterSamples();

    void compassSetPointIndependentOfValue();
    void rockerSwitchTogglesOnClick();
};

void TestInstruments::valueKeptButDrawnClamped_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("drawn");

    QTest::newRow("inside") << 0.0 << 50.0 << 12.5 << 12.5;
    QTest::newRow("above") << 0.0 << 50.0 << 75.0 << 50.0;
    QTest::newRow("below") << -20.0 << 30.0 << -45.0 << -20.0;
    // A reversed range clamps between its smaller and larger end: 60 goes to 50 and -1 to 0.
    QTest::newRow("inverted range, above") << 50.0 << 0.0 << 60.0 << 50.0;
    QTest::newRow("inverted range, below") << 50.0 << 0.0 << -1.0 << 0.0;
    // In both this row and the NaN range end row the expected drawn value is the range end plus
    // 0.5, e.g. 10 + 0.5 = 10.5.
    QTest::newRow("empty range") << 10.0 << 10.0 << 30.0 << 10.5;
    // NaN and -inf are drawn at the low end 0, +inf at the high end 50.
    QTest::newRow("NaN") << 0.0 << 50.0 << NaN << 0.0;
    QTest::newRow("+inf") << 0.0 << 50.0 << inf << 50.0;
    QTest::newRow("-inf") << 0.0 << 50.0 << -inf << 0.0;
    QTest::newRow("NaN range end") << NaN << 100.0 << 500.0 << 100.5;
}

void TestInstruments::valueKeptButDrawnClamped()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, value);
    QFETCH(double, drawn);

    ProbeGauge g;
    g.setRange(from, to);
    g.setValue(value);
    // The value reads back as set, NaN and infinities included; only drawnValue is clamped.
    QVERIFY(sameDouble(g.value(), value));
    QCOMPARE(g.drawnValue(), drawn);
}

void TestInstruments::needleStopsAtRangeEnd_data()
{
    QTest::addColumn<QString>("type");
    // The instruments that show no value text: their picture is the pointer alone.
    for (const char *type : {"Meter270", "HMeter", "VMeter"})
        QTest::newRow(type) << QString::fromLatin1(type);
}

void TestInstruments::needleStopsAtRangeEnd()
{
    QFETCH(QString, type);
    // Each picture comes from a fresh gauge, so no state carries from one picture to the next.
    auto picture = [&](double v, bool markers = true) {
        auto g = makeGauge(type);
        g->setRange(0, 50);
        g->setMarkersVisible(markers);
        g->setValue(v);
        return renderOf(*g);
    };
    const QImage atEnd = picture(50);
    QCOMPARE(picture(80), atEnd); // pointer and markers alike
    QVERIFY(picture(25) != atEnd);
    // Below the range the pointer stops at the low end, so -30 draws as 0.
    QCOMPARE(picture(-30), picture(0));
    // Infinity moves no marker, so compare the pointer alone.
    QCOMPARE(picture(inf, false), picture(50, false));
}

void TestInstruments::markersFollowValues_data()
{
    QTest::addColumn<QString>("script"); // "v X" sets a value, "min X"/"max X" a marker
    QTest::addColumn<double>("expectedMin");
    QTest::addColumn<double>("expectedMax");

    QTest::newRow("unset at start") << "" << NaN << NaN;
    QTest::newRow("first value sets both") << "v 5" << 5.0 << 5.0;
    QTest::newRow("follow the extremes") << "v 5; v 3; v 8; v 6" << 3.0 << 8.0;
    QTest::newRow("values beyond the range count") << "v 5; v 120; v -40" << -40.0 << 120.0;
    QTest::newRow("NaN never moves them") << "v 5; v nan; v 6" << 5.0 << 6.0;
    QTest::newRow("infinity never moves them") << "v 5; v inf; v -inf" << 5.0 << 5.0;
    QTest::newRow("NaN first leaves them unset") << "v nan" << NaN << NaN;
    QTest::newRow("first finite after NaN sets both") << "v nan; v 7" << 7.0 << 7.0;
    // A max below the min counts as unset, so the next value 22 sets both markers.
    QTest::newRow("reset, next value sets both")
        << "v 20; v 25; max -100; min 100; v 22" << 22.0 << 22.0;
    QTest::newRow("max reset to far below, remembered max restored")
        << "v 10; v 30; v 12; max -9999999; v 30" << 10.0 << 30.0;
    // An explicit min alone leaves max unset, and the next value sets both, pulling min down from
    // 2000 to 1000.
    QTest::newRow("explicit min, max still unset") << "min 2000; v 1000" << 1000.0 << 1000.0;
    // A max set by hand stays while later values stay below it.
    QTest::newRow("explicit max kept above later values") << "v 5; max 50; v 10" << 5.0 << 50.0;
}

void TestInstruments::markersFollowValues()
{
    QFETCH(QString, script);
    QFETCH(double, expectedMin);
    QFETCH(double, expectedMax);

    Meter270 g;
    g.setRange(0, 50);
    // Starts at the initial value, so a script with no "v" step checks that the value was left
    // alone.
    double last = g.value();
    for (const QString &step : script.split(u';', Qt::SkipEmptyParts)) {
        // Each step must be exactly two words after trimming, a keyword and a number.
        const QStringList parts = step.simplified().split(u' ');
        QCOMPARE(parts.size(), 2);
        const QString arg = parts[1].toLower();
        const double x = arg == "nan" ? NaN
                         : arg == "inf" ? inf
                         : arg == "-inf" ? -inf
                                         : arg.toDouble();
        if (parts[0] == "v") {
            g.setValue(x);
            last = x;
        } else if (parts[0] == "min") {
            g.setMinMarker(x);
        } else {
            g.setMaxMarker(x);
        }
    }
    QVERIFY2(sameDouble(g.minMarker(), expectedMin), qPrintable(QString::number(g.minMarker())));
    QVERIFY2(sameDouble(g.maxMarker(), expectedMax), qPrintable(QString::number(g.maxMarker())));
    QVERIFY(sameDouble(g.value(), last));
}

void TestInstruments::paintsWithoutFault_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("value");

    struct State {
        const char *name;
        double from, to, value;
    };
    // 11 states for each of 9 types, 99 rows in all.
    const State states[] = {
        {"plain", 0, 50, 20},
        {"inverted range", 50, 0, 20},
        {"empty range", 10, 10, 10},
        {"NaN value", 0, 50, NaN},
        {"+inf value", 0, 50, inf},
        {"-inf value", 0, 50, -inf},
        {"NaN range end", NaN, 50, 20},
        {"infinite range end", -inf, inf, 3},
        {"huge range", -1e308, 1e308, 1},
        {"tiny range", 0, 1e-12, 5e-13},
        {"far from zero", 1e15, 1e15 + 10, 1e15 + 5},
    };
    for (const char *type : {"Meter270", "Thermometer", "HMeter", "VMeter", "VBar", "VSlider",
                             "Compass", "GearDial", "MiniTrend"}) {
        for (const State &s : states)
            QTest::addRow("%s, %s", type, s.name) << QString::fromLatin1(type) << s.from << s.to << s.value;
    }
}

void TestInstruments::paintsWithoutFault()
{
    QFETCH(QString, type);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, value);

    std::unique_ptr<QWidget> w;
    if (type == "MiniTrend") {
        auto trend = std::make_unique<MiniTrend>();
        // Times are epoch milliseconds; the three samples per channel are one minute apart with
        // the row's value in the middle.
        const qint64 t0 = 1'700'000'000'000;
        for (int c : {1, 2}) {
            trend->setValueFrom(c, from);
            trend->setValueTo(c, to);
            trend->setValueUnit(c, "u");
            trend->addSample(c, 1, t0);
            trend->addSample(c, value, t0 + 60'000);
            trend->addSample(c, 2, t0 + 120'000);
        }
        w = std::move(trend);
    } else {
        auto g = makeGauge(type);
        g->setRange(from, to);
        g->setValueUnit("day/mth/yr 12.4 / 30.0 / 400.0 mm");
        g->setName1("Wind chill");
        g->setName2("depression");
        // A finite value first gives the markers a place before the row's value, which may be NaN
        // or infinite.
        g->setValue(1);
        g->setValue(value);
        if (auto *compass = qobject_cast<Compass *>(g.get()))
            compass->setValueShould(value);
        w = std::move(g);
    }
    const QImage img = renderOf(*w);
    // More than a twentieth of the image must be painted: a 100 by 200 picture needs over 1000
    // pixels.
    QVERIFY(paintedPixels(img) > img.width() * img.height() / 20);
}

void TestInstruments::noRepaintWhenNothingChanges_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("what");

    // 8 gauges times 9 states make 72 rows; with the 8 added below there are 80.
    for (const char *type : {"Meter270", "Thermometer", "HMeter", "VMeter", "VBar", "VSlider", "Compass", "GearDial"})
        for (const char *what : {"value", "missing value", "range", "range end", "unit", "caption", "marker",
                                 "markers shown", "colour"})
            QTest::addRow("%s %s", type, what) << QString(type) << QString(what);
    QTest::newRow("Compass set point") << "Compass" << "set point";
    QTest::newRow("VMeter mirrored") << "VMeter" << "mirrored";
    QTest::newRow("Led checked") << "Led" << "checked";
    QTest::newRow("Led caption") << "Led" << "caption";
    for (const char *what : {"range", "unit", "colour", "time scale"})
        QTest::addRow("MiniTrend %s", what) << "MiniTrend" << QString(what);
}

// A record sets every instrument it reaches, changed or not; one that
// repaints for an unchanged value costs a repaint per record for nothing.
void TestInstruments::noRepaintWhenNothingChanges()
{
    QFETCH(QString, type);
    QFETCH(QString, what);

    // The instrument shares its window with a witness: the window paints
    // every widget marked for a repaint in one pass, so once the witness,
    // marked after the setter ran, has been painted, a repaint the setter
    // asked for has been painted too.
    QWidget window;
    std::unique_ptr<QWidget> made = makeInstrument(type);
    QVERIFY(made);
    // The window takes ownership through setParent, so the release leaks nothing.
    QWidget *w = made.release();
    w->setParent(&window);
    w->resize(w->sizeHint());
    auto *witness = new QWidget(&window);
    // The witness sits just right of the instrument, so the window is sized to hold both, at least
    // 8 pixels high.
    witness->setGeometry(w->width(), 0, 8, 8);
    window.resize(w->width() + 8, std::max(w->height(), 8));
    // State 0 is set before showing, so the first setter call after the wait sets the same state
    // again.
    setDrawn(w, what, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaintCounter counter(w);
    PaintCounter witnessed(witness);
    // Clears the count, marks the witness dirty and waits up to ten seconds for its paint.
    auto witnessPainted = [&] {
        witnessed.paints = 0;
        witness->update();
        return QTest::qWaitFor([&] { return witnessed.paints > 0; }, 10000);
    };
    QVERIFY(witnessPainted()); // the showing's own paints are over
    counter.paints = 0;

    setDrawn(w, what, 0);
    QVERIFY(witnessPainted());
    // The repeated setter must not have marked the instrument dirty.
    QCOMPARE(counter.paints, 0);

    // The same setter does repaint for a change, so the silence above is the
    // comparison's doing.
    setDrawn(w, what, 1);
    QTRY_VERIFY(counter.paints > 0);
}

// Each change comes in a pass of the event loop of its own, as datagrams do.
void TestInstruments::pacedWindowPaintsOncePerFrame()
{
    // One frame is 100 ms; the pacer is parented to the window, which owns it.
    constexpr int frameMs = 100;
    QWidget window;
    window.resize(120, 80);
    auto *child = new ValuePainter;
    child->setParent(&window);
    child->setGeometry(10, 10, 50, 30);
    new RepaintPacer(&window, frameMs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Waiting two frames leaves a quiet frame before the first change.
    QTest::qWait(2 * frameMs);

    // After a quiet frame a change is painted in the same pass, not a frame later.
    child->paints = 0;
    child->value = 1;
    child->update();
    QCoreApplication::processEvents();
    // One event-loop pass was enough: one paint, showing the new value.
    QCOMPARE(child->paints, 1);
    QCOMPARE(child->painted, 1);

    QTest::qWait(2 * frameMs);
    child->paints = 0;
    QElapsedTimer burst;
    burst.start();
    // 29 changes, values 2 to 30, each in a pass of its own.
    for (int i = 2; i <= 30; ++i) {
        child->value = i;
        child->update();
        QCoreApplication::processEvents();
    }
    const qint64 burstMs = burst.elapsed();
    // The last change is painted at the frame's end, never lost.
    QTRY_COMPARE(child->painted, 30);
    QTest::qWait(2 * frameMs);
    // At most one paint per frame the burst spanned plus two: a 250 ms burst allows 4 paints.
    QVERIFY2(child->paints <= 2 + burstMs / frameMs,
             qPrintable(QStringLiteral("%1 paints for 29 changes in %2 ms").arg(child->paints).arg(burstMs)));
}

// What changes when the pacer says the held repaint goes out is painted
// with it, in one paint; a repaint that goes out at once holds nothing.
void TestInstruments::heldRepaintTakesWhatChangesBeforeIt()
{
    constexpr int frameMs = 100;
    QWidget window;
    window.resize(120, 80);
    auto *child = new ValuePainter;
    child->setParent(&window);
    child->setGeometry(10, 10, 50, 30);
    auto *pacer = new RepaintPacer(&window, frameMs);
    int held = 0;
    int released = 0;
    // repaintHeld counts holds; aboutToRepaint checks that each release follows a hold, then
    // changes the child to 77 so the test can see whether that change joins the held paint.
    connect(pacer, &RepaintPacer::repaintHeld, &window, [&] { ++held; });
    connect(pacer, &RepaintPacer::aboutToRepaint, &window, [&] {
        ++released;
        QCOMPARE(held, released);
        child->value = 77;
        child->update();
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(2 * frameMs);
    // Counters are cleared after the paints of the showing.
    held = released = 0;

    child->paints = 0;
    child->value = 1;
    child->update();
    QCoreApplication::processEvents();
    QCOMPARE(child->painted, 1);
    // The first change after a quiet frame goes out at once, and nothing is held.
    QCOMPARE(held, 0);

    child->value = 2;
    child->update();
    QCoreApplication::processEvents();
    QCOMPARE(held, 1);
    // A second change in the same frame is held and not yet painted.
    QCOMPARE(child->painted, 1);
    QTRY_COMPARE(released, 1);
    QCOMPARE(child->painted, 77);
    // The paint that followed the release shows 77, not 2, and is only the second paint.
    QCOMPARE(child->paints, 2);
    QTest::qWait(2 * frameMs);
    QCOMPARE(held, 1);
    QCOMPARE(released, 1);
    // Two more frames add no hold, release or paint.
    QCOMPARE(child->paints, 2);
}

void TestInstruments::cachedFaceFollowsChanges_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("what");

    // VMeter is left out; 7 types times 17 states plus 7 further rows make 126.
    for (const char *type : {"Meter270", "Thermometer", "VBar", "VSlider", "HMeter", "Compass", "GearDial"})
        for (const char *what : {"value", "missing value", "range", "range end", "unit", "reading in unit",
                                 "caption", "caption 2", "marker", "markers shown", "colour", "value box colour",
                                 "bevel colour", "scale number colour", "unit colour", "font", "size"})
            QTest::addRow("%s %s", type, what) << QString(type) << QString(what);
    QTest::newRow("Compass set point") << "Compass" << "set point";
    for (const char *what : {"checked", "caption", "caption colour", "lamp colour", "font", "size"})
        QTest::addRow("Led %s", what) << "Led" << QString(what);
}

// Whatever changes after the face was cached must show as it does on an
// instrument that never saw the old state: a face kept past a change of
// range, text, colour, font or size shows the old scale under the new value.
void TestInstruments::cachedFaceFollowsChanges()
{
    QFETCH(QString, type);
    QFETCH(QString, what);

    // A fresh instrument in the given state; the two values leave its markers at 4 and 9.5.
    auto prepared = [&](int variant) {
        auto w = makeInstrument(type);
        w->resize(w->sizeHint());
        if (auto *g = qobject_cast<Gauge *>(w.get())) {
            g->setName1("Dew");
            g->setValueUnit("km/h");
            g->setValue(4);
            g->setValue(9.5);
        } else if (auto *led = qobject_cast<Led *>(w.get())) {
            led->setCaption("Updated");
        }
        setDrawn(w.get(), what, variant);
        return w;
    };
    for (qreal ratio : {1.0, 2.0}) {
        auto changed = prepared(0);
        // This picture is discarded: it builds the face under state 0 before the switch.
        pictureOf(*changed, ratio);
        setDrawn(changed.get(), what, 1);
        QCOMPARE(pictureOf(*changed, ratio), pictureOf(*prepared(1), ratio));
        // And back, for the lamp: a change made while it was lit shows
        // once it is unlit again.
        if (type == "Led") {
            setDrawn(changed.get(), what, 0);
            QCOMPARE(pictureOf(*changed, ratio), pictureOf(*prepared(0), ratio));
        }
    }
}

void TestInstruments::rangeSwitchedBackShowsTheLookOfNow_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("what");
    for (const char *type : {"Meter270", "Thermometer", "VBar", "VSlider", "HMeter", "Compass", "GearDial"})
        for (const char *what : {"nothing", "value", "unit", "caption", "caption 2", "marker", "colour",
                                 "value box colour", "bevel colour", "scale number colour", "unit colour", "font",
                                 "size"})
            QTest::addRow("%s %s", type, what) << QString(type) << QString(what);
}

// A dial that goes back to the range it had shows that range's face again
// as a dial that never left it would, whatever changed in between.
void TestInstruments::rangeSwitchedBackShowsTheLookOfNow()
{
    QFETCH(QString, type);
    QFETCH(QString, what);
    // Each fresh instrument starts on the range -50 to 17 with the same caption, unit and values.
    auto prepared = [&](int variant) {
        auto w = makeInstrument(type);
        w->resize(w->sizeHint());
        auto *g = qobject_cast<Gauge *>(w.get());
        g->setName1("Dew");
        g->setValueUnit("km/h");
        g->setRange(-50, 17);
        g->setValue(4);
        g->setValue(9.5);
        if (what != "nothing")
            setDrawn(w.get(), what, variant);
        return w;
    };
    for (qreal ratio : {1.0, 2.0}) {
        auto w = prepared(0);
        auto *g = qobject_cast<Gauge *>(w.get());
        pictureOf(*w, ratio);
        // Two round trips through 15 to 50: each return must look like an instrument that never
        // left.
        for (int flip = 0; flip < 2; ++flip) {
            g->setRange(15, 50);
            pictureOf(*w, ratio);
            g->setRange(-50, 17);
            QCOMPARE(pictureOf(*w, ratio), pictureOf(*prepared(0), ratio));
        }
        g->setRange(15, 50);
        pictureOf(*w, ratio);
        // A change made while the other range is shown must appear on returning, and on the other
        // range too.
        if (what != "nothing")
            setDrawn(w.get(), what, 1);
        g->setRange(-50, 17);
        QCOMPARE(pictureOf(*w, ratio), pictureOf(*prepared(1), ratio));
        g->setRange(15, 50);
        auto other = prepared(1);
        // The fresh instrument for comparison is switched to 15 to 50 as well.
        qobject_cast<Gauge *>(other.get())->setRange(15, 50);
        QCOMPARE(pictureOf(*w, ratio), pictureOf(*other, ratio));
    }
}

void TestInstruments::cachedFaceMatchesStraightPaint_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("size");

    // 7 types, 3 ratios and 2 sizes make 42 rows; an invalid QSize means the size hint.
    for (const char *type : {"Meter270", "Thermometer", "VBar", "VSlider", "HMeter", "Compass", "GearDial"}) {
        for (qreal ratio : {1.0, 1.5, 2.0}) {
            QTest::addRow("%s at %g", type, ratio) << QString(type) << ratio << QSize();
            // At 1.5, 41 by 101 scales to 61.5 by 151.5, which toSize rounds to 62 by 152.
            QTest::addRow("%s at %g, small", type, ratio) << QString(type) << ratio << QSize(41, 101);
        }
    }
}

// The face is cached in device pixels: one cached at another ratio, or
// placed off by a pixel, blurs or shifts the whole instrument.
void TestInstruments::cachedFaceMatchesStraightPaint()
{
    QFETCH(QString, type);
    QFETCH(qreal, ratio);
    QFETCH(QSize, size);

    std::unique_ptr<Gauge> g;
    std::function<QImage(qreal)> straight;
    // The generic lambda sees the concrete StraightPainted type, so the closure can call picture;
    // g owns the instrument and the closure's raw pointer is valid only while g holds it.
    auto make = [&](auto *instrument) {
        straight = [instrument](qreal r) { return instrument->picture(r); };
        g.reset(instrument);
    };
    QVERIFY(makeInstrument<StraightPainted>(type, make));
    g->resize(size.isValid() ? size : g->sizeHint());
    g->setName1("Wind chill");
    g->setValueUnit("hPa");
    g->setRange(-10, 45);
    g->setValue(3);
    // Two values spread the markers before the first picture.
    g->setValue(21.7);
    auto *compass = qobject_cast<Compass *>(g.get());
    if (compass)
        compass->setValueShould(300);
    // The first picture builds the face, the second reuses it under a new value.
    QCOMPARE(pictureOf(*g, ratio), straight(ratio));
    // Value, unit text and set point all change, none of them on the face, so the second picture
    // must reuse the face and still match.
    g->setValue(-4.2);
    g->setValueUnit("21.7 hPa");
    if (compass)
        compass->setValueShould(37);
    QCOMPARE(pictureOf(*g, ratio), straight(ratio));
}

void TestInstruments::recordsReuseTheFace_data()
{
    QTest::addColumn<QString>("type");
    for (const char *type : {"Meter270", "Thermometer", "VBar", "VSlider", "HMeter", "Compass", "GearDial"})
        QTest::newRow(type) << QString(type);
}

// Records move the value, the markers and, on some dials, the reading
// written as the unit text ("65 %"); none of that is on the face, and a
// face rebuilt at each record costs its bevels, gradients, ticks and
// numbers again every time.
void TestInstruments::recordsReuseTheFace()
{
    QFETCH(QString, type);

    std::unique_ptr<Gauge> g;
    std::function<int()> faces;
    // As above, the closure reads the counter of the concrete FaceCounting type while g owns the
    // instrument.
    auto make = [&](auto *instrument) {
        faces = [instrument] { return instrument->faces; };
        g.reset(instrument);
    };
    QVERIFY(makeInstrument<FaceCounting>(type, make));
    g->resize(g->sizeHint());
    g->setRange(0, 100);
    g->setName1("Humidity");
    QImage previous = pictureOf(*g, 1.0);
    // The first picture builds exactly one face.
    QCOMPARE(faces(), 1);
    for (int record = 1; record <= 6; ++record) {
        // Readings step by 9.5 from 29.5 at record 1 to 77 at record 6, with the unit text such as
        // "29.5 %".
        const double reading = 20 + record * 9.5;
        g->setValue(reading);
        g->setValueUnit(QString::number(reading, 'f', 1) + QStringLiteral(" %"));
        if (auto *compass = qobject_cast<Compass *>(g.get()))
            compass->setValueShould(reading * 3);
        const QImage now = pictureOf(*g, 1.0);
        // Each record must change the picture, so an unchanged face count cannot come from drawing
        // nothing.
        QVERIFY2(now != previous, "the record changed nothing that shows");
        previous = now;
    }
    QCOMPARE(faces(), 1);
    // Still a face that follows what it shows.
    g->setRange(0, 200);
    pictureOf(*g, 1.0);
    // A new range needs a new face, so the count goes to 2.
    QCOMPARE(faces(), 2);
}

void TestInstruments::fillInBandsMatchesOneFill_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("opaque");

    // 6 shapes, 3 ratios, 2 offsets and 2 backgrounds make 72 rows.
    for (const char *shape : {"needle 30", "needle 80", "needle 165", "gradient column", "rounded fill",
                              "wide pen arc"})
        for (qreal ratio : {1.0, 1.5, 2.0})
            for (int offset : {0, 7})
                for (bool opaque : {false, true})
                    QTest::addRow("%s at %g, offset %d%s", shape, ratio, offset, opaque ? ", opaque" : "")
                        << QString(shape) << ratio << offset << opaque;
}

// A band edge that cut through a pixel, or a band left out, would show as
// a seam or a gap across a needle or a bar.
void TestInstruments::fillInBandsMatchesOneFill()
{
    QFETCH(QString, shape);
    QFETCH(qreal, ratio);
    QFETCH(int, offset);
    QFETCH(bool, opaque);

    QRectF bounds;
    std::function<void(QPainter &)> draw;
    if (shape.startsWith("needle")) {
        // The angle in degrees follows "needle " at index 7, e.g. "needle 30" gives 30.
        const double a = qDegreesToRadians(shape.mid(7).toDouble());
        const QPointF c(60.3, 80.6);
        // The y part is negated because image y grows downward, so larger angles turn
        // counterclockwise on screen.
        const QPointF dir(std::cos(a), -std::sin(a));
        const QPointF side(-dir.y(), dir.x());
        // Tip 70.2 along the direction, shoulders 4.3 to each side, tail 15.5 back with half-width
        // 2.6; the fractional centre puts edges inside pixels.
        const QPolygonF needle{c + dir * 70.2, c + side * 4.3, c - dir * 15.5 + side * 2.6,
                               c - dir * 15.5 - side * 2.6, c - side * 4.3};
        // The bounds handed to paintInBands are the polygon's bounding box.
        bounds = needle.boundingRect();
        draw = [needle](QPainter &p) {
            p.setPen(QPen(QColor(90, 10, 0), 1));
            p.setBrush(QColor(255, 72, 30));
            p.drawPolygon(needle);
        };
    } else if (shape == "gradient column") {
        bounds = QRectF(40.35, 12.7, 9.45, 131.55);
        draw = [bounds](QPainter &p) {
            QLinearGradient shade(bounds.left(), 0, bounds.right(), 0);
            shade.setColorAt(0, QColor(255, 120, 110));
            shade.setColorAt(1, QColor(120, 10, 10));
            p.setPen(Qt::NoPen);
            p.setBrush(shade);
            p.drawRect(bounds);
        };
    } else if (shape == "rounded fill") {
        bounds = QRectF(30.5, 20.25, 6.2, 120.4);
        draw = [bounds](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(120, 180, 255, 170));
            p.drawRoundedRect(bounds, 1, 1);
        };
    } else {
        bounds = QRectF(10.5, 10.5, 100.2, 100.2);
        draw = [bounds](QPainter &p) {
            p.setPen(QPen(QColor(255, 190, 0, 110), 5.3, Qt::SolidLine, Qt::FlatCap));
            // Qt takes arc angles in sixteenths of a degree: the arc starts at 200 degrees and
            // turns 230 degrees clockwise.
            p.drawArc(bounds, 200 * 16, -230 * 16);
        };
    }

    auto picture = [&](bool banded) {
        QImage img((QSizeF(140, 170) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(ratio);
        // The opaque rows start from a dark fill, the others from full transparency.
        img.fill(opaque ? QColor(40, 44, 50) : QColor(Qt::transparent));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // As a child widget is painted on its window's backing store.
        p.translate(offset, offset);
        // The banded picture runs the same draw callback inside paintInBands, with the same
        // painter state, so any difference comes from the bands.
        if (banded)
            ProbeGauge::paintInBands(p, bounds, [&] { draw(p); });
        else
            draw(p);
        return img;
    };
    const QImage whole = picture(false);
    // A shape that painted nothing would make the comparison pass trivially.
    QVERIFY(paintedPixels(whole) > 0);
    QCOMPARE(picture(true), whole);
}

void TestInstruments::trendDropsSamplesOlderThanTimeScale()
{
    MiniTrend trend;
    // The default scale is 10, which the sample times below count in minutes.
    QCOMPARE(trend.timeScale(), 10);
    const qint64 t0 = 1'700'000'000'000;
    const qint64 minute = 60'000;
    // Channel 2's only sample is at minute 2.
    trend.addSample(2, 50, t0 + 2 * minute);
    for (int i = 0; i <= 15; ++i)
        trend.addSample(1, i, t0 + i * minute);

    // Newest at minute 15: minutes 5 to 15 remain, on both channels.
    QCOMPARE(trend.sampleCount(1), 11);
    // Channel 2's sample is 13 minutes older than the newest sample, which is on channel 1, and is
    // dropped with it.
    QCOMPARE(trend.sampleCount(2), 0);
    QCOMPARE(trend.value(1), 15.0);
    QCOMPARE(trend.value(2), 50.0); // the last value outlives its sample

    trend.setTimeScale(5);
    // A 5-minute scale keeps minutes 10 to 15, six samples.
    QCOMPARE(trend.sampleCount(1), 6);
    trend.setTimeScale(20);
    // Widening the scale brings no dropped sample back.
    QCOMPARE(trend.sampleCount(1), 6);

    trend.addSample(3, 1, t0 + 16 * minute); // no such channel: ignored
    QCOMPARE(trend.sampleCount(1), 6);
    // The unknown channel has no value, read as NaN.
    QVERIFY(std::isnan(trend.value(3)));
}

void TestInstruments::trendCapsSamplesPerChannel()
{
    MiniTrend trend;
    const qint64 t0 = 1'700'000'000'000;
    // Samples 1 ms apart, so the time scale drops none and only the cap applies; the last value is
    // index 2 times maxSamples plus 6.
    for (int i = 0; i < MiniTrend::maxSamples * 2 + 7; ++i)
        trend.addSample(1, i, t0 + i);
    QCOMPARE(trend.sampleCount(1), MiniTrend::maxSamples);
    QCOMPARE(trend.value(1), double(MiniTrend::maxSamples * 2 + 6));
    // A trend at its cap still paints.
    QVERIFY(paintedPixels(renderOf(trend)) > 0);
}

void TestInstruments::trendClockSetBackDropsLaterSamples()
{
    MiniTrend trend;
    const qint64 t0 = 1'700'000'000'000;
    for (int i = 0; i <= 5; ++i)
        trend.addSample(1, i, t0 + i * 60'000);
    // A sample at 2.5 minutes comes before minutes 3 to 5, which are dropped as later than it.
    trend.addSample(1, 99, t0 + 150'000);
    QCOMPARE(trend.sampleCount(1), 4); // minutes 0, 1, 2 and the new one
    QCOMPARE(trend.value(1), 99.0);
}

void TestInstruments::compassSetPointIndependentOfValue()
{
    Compass compass;
    // The set point shows by default, so setting it changes the picture.
    QVERIFY(compass.setPointVisible());
    const QImage unfed = renderOf(compass);

    compass.setValueShould(200);
    QCOMPARE(compass.valueShould(), 200.0);
    // Setting the set point feeds neither the value nor the markers.
    QCOMPARE(compass.value(), 0.0);
    QVERIFY(std::isnan(compass.maxMarker()));
    const QImage at200 = renderOf(compass);
    QVERIFY(at200 != unfed);

    compass.setValue(90);
    // Value and set point are set apart and each leaves the other as it was.
    QCOMPARE(compass.valueShould(), 200.0);
    compass.setValueShould(100);
    QCOMPARE(compass.value(), 90.0);
    QCOMPARE(compass.maxMarker(), 90.0);

    // The arrow turns with the set-point and wraps round the dial.
    compass.setValueShould(10);
    const QImage at10 = renderOf(compass);
    // 370 is one turn past 10 and draws the same.
    compass.setValueShould(370);
    QCOMPARE(renderOf(compass), at10);
    compass.setValueShould(200);
    QVERIFY(renderOf(compass) != at10);

    // Hidden, the set-point no longer shows.
    compass.setSetPointVisible(false);
    const QImage hidden = renderOf(compass);
    compass.setValueShould(10);
    // While hidden, moving the set point changes nothing drawn.
    QCOMPARE(renderOf(compass), hidden);
}

void TestInstruments::rockerSwitchTogglesOnClick()
{
    RockerSwitch rocker;
    rocker.resize(rocker.sizeHint());
    // Checkable and off at the start.
    QVERIFY(rocker.isCheckable());
    QVERIFY(!rocker.isChecked());
    const QImage off = renderOf(rocker);
    QSignalSpy clicked(&rocker, &QAbstractButton::clicked);

    // The click lands in the middle of the widget, QTest's default.
    QTest::mouseClick(&rocker, Qt::LeftButton);
    QVERIFY(rocker.isChecked());
    QCOMPARE(clicked.size(), 1);
    // The clicked signal carries the new checked state.
    QCOMPARE(clicked.at(0).at(0).toBool(), true);
    QVERIFY(renderOf(rocker) != off);

    QTest::mouseClick(&rocker, Qt::LeftButton);
    QVERIFY(!rocker.isChecked());
    QCOMPARE(clicked.at(1).at(0).toBool(), false);
    // Switched off again it draws exactly as before the first click.
    QCOMPARE(renderOf(rocker), off);
}

QTEST_MAIN(TestInstruments)
#include "tst_instruments.moc"
