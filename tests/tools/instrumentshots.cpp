// Pictures of every instrument as a window shows them: each on an opaque
// background (a light, a dark and a black one), at pixel ratios 1 and 2,
// through a run of records that moves values, markers and the readings some
// dials carry as their unit text, then through changes of range, colours,
// captions, font and size. Not a test: for comparing two builds pixel for
// pixel after a change to how instruments paint, and for looking at them.
//
//   instrumentshots OUT-FOLDER          writes one PNG per picture, and
//                                       OUT-FOLDER/sheet.png with them all
//   instrumentshots --compare A B       compares the pictures of two folders
//
// Uses the instruments' public setters only, so the same file builds against
// an older tree.
#include "instruments/compass.h"
#include "instruments/geardial.h"
#include "instruments/hmeter.h"
#include "instruments/led.h"
#include "instruments/meter270.h"
#include "instruments/thermometer.h"
#include "instruments/trendrecorder.h"
#include "instruments/vbar.h"
#include "instruments/vmeter.h"
#include "instruments/vslider.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Used by the "record-missing" step to feed a value that is not a number, both as the gauge's
// value and through QString::number into its unit text.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One named change, applied in run order to the same widget, so each picture shows the widget
// after this step and every earlier one; the name goes into the picture's file name.
struct Step {
    const char *name;
    std::function<void(QWidget *)> apply;
};

// qobject_cast gives null for a widget that is not a Gauge, which lets each step try the
// instrument kinds in turn.
Gauge *gauge(QWidget *w)
{
    return qobject_cast<Gauge *>(w);
}

// Null for anything but a TrendRecorder, as with gauge().
TrendRecorder *recorder(QWidget *w)
{
    return qobject_cast<TrendRecorder *>(w);
}

// A stretch of records around v, one a minute: a wave on the scale channel,
// the other channels beside it, one that leaves its range and hides there.
void addRecords(TrendRecorder *t, double v)
{
    // Static, so the clock keeps running across calls and across every recorder made: the first
    // call writes minutes 0 to 24, the second 25 to 49, and so on, and times never go backwards.
    static qint64 minute = 0;
    for (int i = 0; i < 25; ++i, ++minute) {
        // A sine of amplitude 9 with a period of about 25 minutes: at minute 0 it is 0, so r[0]
        // equals v exactly.
        const double wave = std::sin(double(minute) / 4) * 9;
        // Value-initialised, so every slot not set below stays 0.
        TrendRecorder::Values r{};
        r[0] = float(v + wave);
        r[1] = float(v / 3 - wave);
        r[2] = float(v / 2 + wave / 3);
        // Twice v plus four times the wave, the widest swing of the four: around v = 47.9 it spans
        // about 59.8 to 131.8.
        r[3] = float(v * 2 + wave * 4);
        // Times are in milliseconds, one minute (60 000 ms) apart, counted from a fixed base.
        t->addRecord(r, 1'600'000'000'000 + minute * 60'000);
    }
}

// A record: the value, and the reading written as the unit text.
Step record(const char *name, double v, int decimals, const char *unit)
{
    // Captures by copy, so the lambda keeps v, decimals and the unit pointer after record()
    // returns; name and unit are string literals.
    return {name, [=](QWidget *w) {
                if (Gauge *g = gauge(w)) {
                    g->setValue(v);
                    // The reading at the given decimals, then the unit: record-3 (3.25, 2
                    // decimals, "mb") gives "3.25 mb".
                    g->setValueUnit(QString::number(v, 'f', decimals) + QLatin1Char(' ') + QLatin1String(unit));
                    // A compass also gets a second value at seven times the reading, e.g. 12.3
                    // gives 86.1.
                    if (auto *c = qobject_cast<Compass *>(w))
                        c->setValueShould(v * 7);
                } else if (TrendRecorder *t = recorder(w)) {
                    // A recorder gets 25 more records around v instead of a single value.
                    addRecords(t, v);
                } else if (auto *led = qobject_cast<Led *>(w)) {
                    // The LED flips on every record step, so successive record pictures alternate.
                    led->setChecked(!led->isChecked());
                }
            }};
}

std::vector<Step> steps()
{
    // Order matters: steps stack on the same widget and each step's index is in the file name, so
    // inserting or moving one renames every later picture and breaks a comparison with an older
    // folder.
    return {
        {"unfed", [](QWidget *) {}},
        record("record-1", 12.3, 1, "%"),
        record("record-2", 47.9, 1, "%"),
        record("record-3", 3.25, 2, "mb"),
        record("record-missing", NaN, 1, "%"),
        record("record-above", 61, 0, "%"),
        {"range", [](QWidget *w) {
             // A range of -12 to 35 on gauges, and on the recorder's scale channel 1 only.
             if (Gauge *g = gauge(w))
                 g->setRange(-12, 35);
             else if (TrendRecorder *t = recorder(w))
                 t->setRange(1, -12, 35);
         }},
        {"inverted-range", [](QWidget *w) {
             // The low end above the high end, 1040 down to 970; the next record, 1003.4, lies
             // inside it.
             if (Gauge *g = gauge(w))
                 g->setRange(1040, 970);
             else if (TrendRecorder *t = recorder(w))
                 t->setRange(1, 1040, 970);
         }},
        record("record-4", 1003.4, 1, "hPa"),
        {"captions", [](QWidget *w) {
             if (Gauge *g = gauge(w)) {
                 g->setName1(QStringLiteral("Wind chill"));
                 g->setName2(QStringLiteral("depression"));
             } else if (auto *led = qobject_cast<Led *>(w)) {
                 led->setCaption(QStringLiteral("Data in"));
             } else if (TrendRecorder *t = recorder(w)) {
                 t->setCaption(QStringLiteral("Wind chill depression"));
                 t->setCursorRecord(40);
             }
         }},
        {"colours", [](QWidget *w) {
             if (Gauge *g = gauge(w)) {
                 g->setOuterBevelColor(QColor(20, 40, 120));
                 g->setValueBevelColor(QColor(220, 220, 220));
                 g->setScaleColor(Qt::yellow);
                 g->setScaleFontColor(Qt::cyan);
                 g->setUnitFontColor(QColor(255, 120, 0));
                 g->setValueFontColor(Qt::magenta);
                 g->setFontColor(QColor(200, 255, 200));
             } else if (auto *led = qobject_cast<Led *>(w)) {
                 led->setFontColor(Qt::yellow);
                 led->setLedColor(QColor(255, 60, 40));
             } else if (TrendRecorder *t = recorder(w)) {
                 t->setBackgroundColor(QColor(20, 40, 120));
                 t->setChannelColor(1, Qt::yellow);
                 t->setChannelColor(3, QColor(0, 90, 0));
                 t->setCursorColor(Qt::magenta);
                 t->setPenWidth(1, 3);
             }
         }},
        record("record-5", 1011.8, 1, "hPa"),
        {"markers-hidden", [](QWidget *w) {
             // On the recorder this replaces the options set in make(), dropping TimeAxis and
             // CursorLine and keeping Grid and ValueScale.
             if (Gauge *g = gauge(w))
                 g->setMarkersVisible(false);
             else if (TrendRecorder *t = recorder(w))
                 t->setOptions(TrendRecorder::Grid | TrendRecorder::ValueScale);
         }},
        {"font", [](QWidget *w) {
             // The widget's own font is copied and altered, so only italic and family change and
             // the point size stays.
             QFont f = w->font();
             f.setItalic(true);
             f.setFamily(QStringLiteral("DejaVu Serif"));
             w->setFont(f);
         }},
        {"larger", [](QWidget *w) { w->resize(w->size() + QSize(37, 29)); }},
        record("record-6", 998.1, 1, "hPa"),
        {"squeezed", [](QWidget *w) { w->resize(w->width(), w->height() * 3 / 5); }},
    };
}

// Any name not matched here, "Led" included, falls through to a Led.
std::unique_ptr<QWidget> make(const QString &type)
{
    if (type == "Meter270")
        return std::make_unique<Meter270>();
    if (type == "Thermometer")
        return std::make_unique<Thermometer>();
    if (type == "HMeter")
        return std::make_unique<HMeter>();
    if (type == "VMeter")
        return std::make_unique<VMeter>();
    if (type == "VBar")
        return std::make_unique<VBar>();
    if (type == "VSlider")
        return std::make_unique<VSlider>();
    if (type == "Compass")
        return std::make_unique<Compass>();
    if (type == "GearDial")
        return std::make_unique<GearDial>();
    if (type == "TrendRecorder") {
        // Every option on, a filled channel, a thick one and one that hides
        // what leaves its range, the scale channel with a unit.
        auto t = std::make_unique<TrendRecorder>();
        t->setOptions(TrendRecorder::Grid | TrendRecorder::ValueScale | TrendRecorder::TimeAxis
                      | TrendRecorder::CursorLine);
        // Channels are numbered from 1 in these setters: channel 1 carries the unit, 2 its own
        // range and a thicker pen, 3 the fill, 4 hides values outside its range.
        t->setRecordSpacing(3);
        t->setValueUnit(1, QStringLiteral("hPa"));
        t->setRange(2, -10, 40);
        t->setChannelColor(2, QColor(255, 160, 0));
        t->setPenWidth(2, 2);
        t->setChannelColor(3, QColor(40, 60, 200));
        t->setFillChannelNo(3);
        t->setChannelColor(4, Qt::red);
        t->setHidesOutOfRange(4, true);
        // Channels 5 up to channelCount are hidden, leaving the four that addRecords fills.
        for (int c = 5; c <= TrendRecorder::channelCount; ++c)
            t->setChannelVisible(c, false);
        return t;
    }
    return std::make_unique<Led>();
}

// The instrument inside a parent that paints the window's background, as on
// the main window, rendered at a pixel ratio.
QImage picture(QWidget &holder, qreal ratio)
{
    // Device pixels are the holder's size times the ratio, rounded: a 100×80 holder at ratio 2
    // gives 200×160; with the ratio set on the image, render() still paints in logical
    // coordinates.
    QImage img((QSizeF(holder.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    // Black under the holder, whose auto-filled background then paints its Window colour over it.
    img.fill(Qt::black);
    holder.render(&img);
    return img;
}

int shoot(const QString &out)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(out));
        return 1;
    }
    // Index 0 is light, 1 dark, 2 black; the index is the bgN in file names.
    const QList<QColor> backgrounds{QColor(239, 239, 239), QColor(45, 45, 48), Qt::black};
    const QStringList types{"Meter270", "Thermometer", "HMeter", "VMeter", "VBar", "VSlider", "Compass",
                            "GearDial", "Led", "TrendRecorder"};
    // Built once and shared by every widget; only addRecords' minute counter carries state between
    // them.
    const std::vector<Step> run = steps();
    QList<QImage> sheetRows;
    int written = 0;
    for (const QString &type : types) {
        for (int b = 0; b < backgrounds.size(); ++b) {
            QWidget holder;
            holder.setAutoFillBackground(true);
            QPalette pal = holder.palette();
            pal.setColor(QPalette::Window, backgrounds[b]);
            holder.setPalette(pal);
            // Released to the holder, which as parent deletes the instrument when it goes out of
            // scope at the end of this background's pass.
            std::unique_ptr<QWidget> owned = make(type);
            QWidget *w = owned.release();
            w->setParent(&holder);
            w->resize(w->sizeHint());
            QList<QImage> row;
            for (std::size_t s = 0; s < run.size(); ++s) {
                run[s].apply(w);
                // The holder follows the widget after each step, since "larger" and "squeezed"
                // resize the widget itself.
                holder.resize(w->size());
                for (qreal ratio : {1.0, 2.0}) {
                    const QImage img = picture(holder, ratio);
                    // For example OUT/VBar-bg1-03-record-3-x2.png: the step index is zero-padded
                    // to two digits so names sort in run order.
                    const QString name = QStringLiteral("%1/%2-bg%3-%4-%5-x%6.png")
                                             .arg(out, type)
                                             .arg(b)
                                             .arg(s, 2, 10, QLatin1Char('0'))
                                             .arg(QLatin1String(run[s].name))
                                             .arg(ratio);
                    // The first failed write ends the run with status 1.
                    if (!img.save(name)) {
                        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
                        return 1;
                    }
                    ++written;
                    // Only 1× pictures on the light and dark backgrounds go on the sheet; black
                    // and 2× ones exist only as files.
                    if (ratio == 1.0 && b < 2)
                        row << img;
                }
            }
            // Only the black background leaves its row empty.
            if (row.isEmpty())
                continue;
            // A row is every picture side by side with a 2-pixel gap after each, as tall as the
            // tallest.
            int width = 0, height = 0;
            for (const QImage &i : row) {
                width += i.width() + 2;
                height = std::max(height, i.height());
            }
            QImage line(width, height, QImage::Format_ARGB32_Premultiplied);
            // The grey shows in the gaps and below shorter pictures.
            line.fill(QColor(128, 128, 128));
            QPainter p(&line);
            int x = 0;
            for (const QImage &i : row) {
                p.drawImage(x, 0, i);
                x += i.width() + 2;
            }
            sheetRows << line;
        }
    }
    // Rows stack with a 2-pixel gap after each, the sheet as wide as the widest row.
    int width = 0, height = 0;
    for (const QImage &r : sheetRows) {
        width = std::max(width, r.width());
        height += r.height() + 2;
    }
    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(128, 128, 128));
    {
        // The painter's scope closes before the sheet is saved, so all drawing has finished.
        QPainter p(&sheet);
        int y = 0;
        for (const QImage &r : sheetRows) {
            p.drawImage(0, y, r);
            y += r.height() + 2;
        }
    }
    sheet.save(out + QStringLiteral("/sheet.png"));
    std::printf("%d pictures in %s\n", written, qPrintable(out));
    return 0;
}

int compare(const QString &a, const QString &b)
{
    // Names come from folder A only, sorted; a picture that exists only in B is never looked at.
    const QStringList names = QDir(a).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    int same = 0, differ = 0, missing = 0, worst = 0;
    for (const QString &n : names) {
        // The sheet is skipped because its content follows from the other pictures.
        if (n == QLatin1String("sheet.png"))
            continue;
        // Converted to ARGB32 so each scan line reads as QRgb values whatever format was loaded; a
        // file missing from B loads as a null image and stays null.
        const QImage x = QImage(a + u'/' + n).convertToFormat(QImage::Format_ARGB32);
        const QImage y = QImage(b + u'/' + n).convertToFormat(QImage::Format_ARGB32);
        // A picture absent from B and one whose size changed are both counted as missing and not
        // compared pixel by pixel.
        if (y.isNull() || x.size() != y.size()) {
            ++missing;
            std::printf("missing or resized: %s\n", qPrintable(n));
            continue;
        }
        int pixels = 0, largest = 0;
        for (int row = 0; row < x.height(); ++row) {
            const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
            const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
            for (int col = 0; col < x.width(); ++col) {
                if (p[col] == q[col])
                    continue;
                ++pixels;
                // The largest difference in any one channel over all differing pixels, 0 to 255:
                // (10,20,30,255) against (12,20,25,255) gives 5.
                largest = std::max({largest, std::abs(qRed(p[col]) - qRed(q[col])),
                                    std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col])),
                                    std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
            }
        }
        if (pixels == 0) {
            ++same;
        } else {
            ++differ;
            worst = std::max(worst, largest);
            std::printf("%s: %d pixels differ, by up to %d\n", qPrintable(n), pixels, largest);
        }
    }
    std::printf("%d identical, %d different (largest step %d), %d missing\n", same, differ, worst, missing);
    // Status 0 only when nothing differs and nothing is missing.
    return differ == 0 && missing == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Exactly three arguments starting with --compare compare; exactly one that does not start
    // with '-' shoots; anything else prints the usage and exits with 2.
    if (args.size() == 3 && args[0] == QLatin1String("--compare"))
        return compare(args[1], args[2]);
    if (args.size() == 1 && !args[0].startsWith(u'-'))
        return shoot(args[0]);
    std::fprintf(stderr, "usage: instrumentshots OUT-FOLDER | --compare FOLDER-A FOLDER-B\n");
    return 2;
}
