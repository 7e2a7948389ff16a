/*
 * Tests of what the viewer shows as records come and time passes: the text helpers compassText,
 * beaufortNumber and fixedText, the tray picture and icon, and the effect of update() and the
 * Timer1Timer tick on dials, labels, title, tray hint, LED and screen-saver line. startWith starts
 * a window, fills inside(w).live with fixed readings and marks a record as arrived, so one tick
 * shows them; record and withFields build space-separated records with chosen fields for update().
 * Ticks and needle steps are run by calling the slots directly instead of waiting for timers.
 * DataStatus is also tested alone, with given times for the fresh and stopped texts.
 */
#include "shared/displaytexts.h"
#include "viewer/formunits.h"
#include "platform/trayicon.h"
#include "viewer/traypicture.h"
#include "ui_formunits.h"
#include "ui_mainform.h"
#include "viewertestenv.h"

#include <QPainter>
#include <QSignalSpy>
#include "platform/httpclient.h"
#include <cmath>

class TestRefresh : public QObject
{
    Q_OBJECT
private:
    // A window with the settings given and plausible current values.
    static Tmainform *startWith(ViewerTestEnv &env, const QByteArray &units)
    {
        env.writeSettings("[New units]\r\n" + units);
        Tmainform *w = env.start();
        // These readings give the summary many tests expect, "  E,10.0,12.5 °C,1.2 mm": direction
        // 90 reads east, the gust is in knots, and temperature and rain are in Celsius and mm
        // whatever units the display uses.
        inside(w).live.liveGustSpeed = 10;
        inside(w).live.liveAverageSpeed = 8;
        inside(w).live.liveDirection = 90;
        inside(w).live.liveTemp = 12.5;
        inside(w).live.liveHumidity = 80;
        inside(w).live.livePressure = 1013.2;
        inside(w).live.liveRainDay = 1.2;
        inside(w).live.liveIndoorTemp = 21;
        inside(w).live.liveIndoorHumidity = 45;
        inside(w).live.liveMaxGust = 20;
        inside(w).live.liveMaxTemp = 15;
        inside(w).live.liveMinTemp = 5;
        // The time label's text ends the title.
        w->ui->time->setText("12:34:56   5 Jun");
        // As if a record had brought them.
        inside(w).dataStatus.recordArrived(QDateTime::currentDateTime());
        return w;
    }

    // A valid record: temperature (field 4), humidity (5), average wind (1),
    // rain today (7); the rest 0, the month (36) June.
    static QString record(const QByteArray &temp, const QByteArray &humidity, const QByteArray &wind,
                          const QByteArray &rain)
    {
        // Forty fields all start as "0". Field 2, the gust, copies the wind so that gust equals
        // average, and field 6 is the pressure.
        QList<QByteArray> f(40, "0");
        f[0] = "12345";
        f[1] = wind;
        f[2] = wind;
        f[4] = temp;
        f[5] = humidity;
        f[6] = "1013";
        f[7] = rain;
        f[36] = "6";
        // The fields are joined with single spaces, the separator that withFields and the record
        // tests split on.
        return QString::fromLatin1(f.join(' '));
    }

    // A record with some of its fields set as given, padded to the maximum gust (field 71).
    static QString withFields(const QString &record, std::initializer_list<std::pair<int, const char *>> fields)
    {
        QStringList f = record.split(QLatin1Char(' '));
        // The record is padded with "0" so that index 71 exists even for a 40-field record.
        while (f.size() < 72)
            f.append(QStringLiteral("0"));
        // Later pairs win: a field given twice ends with its last value.
        for (const auto &[i, v] : fields)
            f[i] = QLatin1String(v);
        return f.join(QLatin1Char(' '));
    }

private slots:
    void compassTexts_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << "  N";
        QTest::newRow("5") << 5.0 << "  N";
        QTest::newRow("11") << 11.0 << "  N";
        QTest::newRow("11.25 halves to even") << 11.25 << "  N";
        QTest::newRow("12") << 12.0 << "NNE";
        QTest::newRow("33.75 halves to even") << 33.75 << " NE";
        QTest::newRow("90") << 90.0 << "  E";
        QTest::newRow("360") << 360.0 << "  N";
        QTest::newRow("past the table") << 400.0 << "???";
    }
    void compassTexts()
    {
        QFETCH(double, degrees);
        QFETCH(QString, text);
        QCOMPARE(compassText(degrees), text);
    }

    void beaufortAndNumberTexts()
    {
        // 47.0 and 47.8 lie on either side of the Beaufort 10 threshold, and 63.5 is already 12.
        QCOMPARE(beaufortNumber(47.0), 9);
        QCOMPARE(beaufortNumber(47.8), 10);
        QCOMPARE(beaufortNumber(63.5), 12);
        QCOMPARE(beaufortNumber(0.0), 0);
        // fixedText pads a whole number to two characters, " 5", and rounds to the decimals given,
        // so -3.26 becomes -3.3.
        QCOMPARE(fixedText(5, 0), QStringLiteral(" 5"));
        QCOMPARE(fixedText(-3.26, 1), QStringLiteral("-3.3"));
        QCOMPARE(fixedText(1013.24, 1), QStringLiteral("1013.2"));
    }

    // A value that rounds to zero is written without a minus sign; the
    // halves round as the binary value lies (-0.05 is a hair past it).
    void fixedTextNearZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // -0.04 rounds to zero and loses its sign, while -0.06 keeps it.
        QTest::newRow("-0.04") << -0.04 << 1 << "0.0";
        QTest::newRow("-0.05") << -0.05 << 1 << "-0.1";
        QTest::newRow("-0.06") << -0.06 << 1 << "-0.1";
        QTest::newRow("negative zero") << -0.0 << 1 << "0.0";
        // Zero decimals keep the two-character width, so -0.4 becomes " 0" like any one-digit
        // value.
        QTest::newRow("-0.4, no decimals, two wide") << -0.4 << 0 << " 0";
        QTest::newRow("-0.49, no decimals") << -0.49 << 0 << " 0";
        QTest::newRow("-0.6, no decimals") << -0.6 << 0 << "-1";
        QTest::newRow("-0.0004, three decimals") << -0.0004 << 3 << "0.000";
        // Only a value that rounds to zero loses its sign: -10.04 stays "-10.0".
        QTest::newRow("-10.04 keeps its sign") << -10.04 << 1 << "-10.0";
        QTest::newRow("-100.4, no decimals") << -100.4 << 0 << "-100";
    }
    void fixedTextNearZero()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(fixedText(value, decimals), text);
    }

    // The title, the tray's tool tip and the screen-saver line write the
    // temperature the thermometer shows: no "-0.0" a hair below zero.
    void temperatureNearZeroInTitleTrayAndScreenSaver_data()
    {
        QTest::addColumn<QByteArray>("units");
        QTest::addColumn<double>("temp");
        QTest::addColumn<QString>("text");
        // Each row gives the unit keys, the live Celsius reading and the temperature text expected
        // in all three places.
        QTest::newRow("-0.04 C") << QByteArray() << -0.04 << "0.0 \u00B0C";
        QTest::newRow("-0.05 C") << QByteArray() << -0.05 << "-0.1 \u00B0C";
        QTest::newRow("-0.06 C") << QByteArray() << -0.06 << "-0.1 \u00B0C";
        // -17.8 °C is -17.8 × 9/5 + 32 = -0.04 °F, which must read "0.0 °F" just like the Celsius
        // row.
        QTest::newRow("-17.8 C is -0.04 F") << QByteArray("temp=faren\r\n") << -17.8 << "0.0 \u00B0F";
    }
    void temperatureNearZeroInTitleTrayAndScreenSaver()
    {
        REQUIRE_ISOLATED_NETWORK();
        QFETCH(QByteArray, units);
        QFETCH(double, temp);
        QFETCH(QString, text);
        ViewerTestEnv env;
        // "screen saver=yes" makes the tick write the screen-saver line to screenIni.
        Tmainform *w = startWith(env, units + "screen saver=yes\r\n");
        inside(w).live.liveTemp = temp;
        inside(w).Timer1Timer();
        // The summary is direction, gust, temperature and rain joined by commas; the title adds
        // the time label after it.
        const QString summary = QStringLiteral("  E,10.0,") + text + QStringLiteral(",1.2 mm");
        QCOMPARE(w->windowTitle(), QStringLiteral("Skyglass vers 9.4 ") + summary + QStringLiteral(" 12:34:56   5 Jun"));
        QCOMPARE(inside(w).FormTrayIcon1->hint(), summary);
        // The temperature must stand between spaces in the line, so a longer number containing the
        // text cannot match.
        QVERIFY2(screenIni->readString("screen saver", "data").contains(QLatin1Char(' ') + text + QLatin1Char(' ')),
                 qPrintable(screenIni->readString("screen saver", "data")));
    }

    void directionTicksInTheRenderedPicture_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QList<QPoint>>("inked");
        // The inked points lie on the side of the 16-pixel picture the direction points to: the
        // top of the centre column for north, the right for east, the bottom for south.
        QTest::newRow("north") << 0.0 << QList<QPoint>{{8, 0}, {8, 3}};
        QTest::newRow("east") << 90.0 << QList<QPoint>{{13, 8}, {15, 8}};
        QTest::newRow("south") << 180.0 << QList<QPoint>{{8, 13}, {8, 15}};
    }
    void directionTicksInTheRenderedPicture()
    {
        QFETCH(double, degrees);
        QFETCH(QList<QPoint>, inked);
        TrayPicture p;
        p.tick = true;
        p.tickIndex = compassIndex(degrees);
        const QImage image = drawTrayPicture(p);
        QCOMPARE(image.size(), QSize(16, 16));
        for (const QPoint &pt : inked)
            QCOMPARE(image.pixelColor(pt), QColor(0, 0, 128));
        // The bottom-left corner must keep the background colour, so the tick is drawn only where
        // it belongs.
        QCOMPARE(image.pixelColor(0, 15), QColor(114, 193, 207));
    }

    void trayNumberInkInsideThePicture_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("size");
        // Both picture sizes are tried, with temperature texts at a small and a large point size
        // and speeds at 9 pt.
        for (int size : {16, 32}) {
            for (const char *t : {"-40.0", "-10.0", "-38.0", "120.0", "100.0", "21.0"})
                for (int pt : {7, 20})
                    QTest::addRow("%s at %d pt, %d px", t, pt, size) << QString(t) << pt << size;
            for (const char *t : {"120", "200", "88"})
                QTest::addRow("speed %s, %d px", t, size) << QString(t) << 9 << size;
        }
    }
    // The widest numbers lost their last digit at the right edge. The text is
    // drawn as the picture draws it, onto a canvas with room all round: all of
    // its ink must lie inside the picture, and the picture must hold all of it.
    void trayNumberInkInsideThePicture()
    {
        QFETCH(QString, text);
        QFETCH(int, pointSize);
        QFETCH(int, size);
        TrayPicture p;
        p.text = text;
        p.pointSize = pointSize;

        // The canvas is four pictures wide; the picture's own area is the square from size to 2 ×
        // size on both axes.
        QImage canvas(4 * size, 4 * size, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        {
            QPainter painter(&canvas);
            // Translating to that square and scaling by size/16 lays the text out in the 16-unit
            // coordinates the picture uses; antialiasing is on only above 16 pixels.
            painter.translate(size, size);
            painter.scale(size / 16.0, size / 16.0);
            painter.setRenderHint(QPainter::TextAntialiasing, size > 16);
            painter.setFont(trayPictureFont(p, size));
            painter.setPen(Qt::black);
            // TextDontClip lets ink run past the rectangle, so any overflow shows on the canvas
            // instead of being cut.
            painter.drawText(QRectF(1, 1, 60, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        }
        int inkOnCanvas = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                if (qAlpha(canvas.pixel(x, y)) == 0)
                    continue;
                ++inkOnCanvas;
                // Any ink outside the square fails, reported at its position relative to the
                // picture.
                QVERIFY2(x >= size && x < 2 * size && y >= size && y < 2 * size,
                         qPrintable(QStringLiteral("ink at %1,%2 outside the picture").arg(x - size).arg(y - size)));
            }
        // This guards against a pass that comes only from nothing being drawn.
        QVERIFY(inkOnCanvas > 0);

        const QImage picture = drawTrayPicture(p, size);
        QCOMPARE(picture.size(), QSize(size, size));
        int inkInPicture = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                inkInPicture += picture.pixelColor(x, y) != QColor(114, 193, 207);
        // Equal counts prove that the picture loses none of the text's ink and draws nothing else.
        QCOMPARE(inkInPicture, inkOnCanvas);
    }

    void trayIconDrawnAtTheDevicePixelRatio()
    {
        TrayPicture p;
        p.text = QStringLiteral("-10.0");
        // The icon is asked for as drawn at a device pixel ratio of 2.
        const QIcon icon = trayPictureIcon(p, 2);
        const QPixmap sharp = icon.pixmap(QSize(16, 16), 2);
        // 16 × 16 logical pixels at ratio 2 are 32 × 32 real pixels.
        QCOMPARE(sharp.size(), QSize(32, 32));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        // Drawn at 32 pixels, not the 16 x 16 picture blown up.
        QImage drawn = sharp.toImage().convertToFormat(QImage::Format_ARGB32);
        // The ratio is set back to 1 so the image can match a plain 32-pixel picture.
        drawn.setDevicePixelRatio(1);
        QCOMPARE(drawn, drawTrayPicture(p, 32));
        // A 22-pixel request is drawn at 44 pixels the same way.
        QCOMPARE(icon.pixmap(QSize(22, 22), 2).size(), QSize(44, 44));
    }

    void rangesWidenAt31Degrees_data()
    {
        QTest::addColumn<QByteArray>("units");
        QTest::addColumn<double>("top");
        // The Celsius top of 35 widens to 50, and the Fahrenheit top of 90 to 120.
        QTest::newRow("celsius") << QByteArray("temp=celsius\r\n") << 50.0;
        QTest::newRow("fahrenheit") << QByteArray("temp=faren\r\n") << 120.0;
    }
    void rangesWidenAt31Degrees()
    {
        REQUIRE_ISOLATED_NETWORK();
        QFETCH(QByteArray, units);
        QFETCH(double, top);
        ViewerTestEnv env;
        Tmainform *w = startWith(env, units);
        // The reading is in Celsius in both rows. 31 °C is 87.8 °F, below the Fahrenheit top of
        // 90, yet that range widens too.
        inside(w).live.liveTemp = 31;
        inside(w).Timer1Timer();
        QCOMPARE(w->ui->temperaturedial->valueTo(), top);
        // Series 1 of the trend and the temperature scale widen with the dial.
        QCOMPARE(w->ui->trend->valueTo(1), top);
        QCOMPARE(w->ui->tempscale->valueTo(), top);
        // Never narrowed again when it cools down.
        inside(w).live.liveTemp = 10;
        inside(w).Timer1Timer();
        QCOMPARE(w->ui->temperaturedial->valueTo(), top);
    }

    void barometerRainAndIndoorHumidity()
    {
        REQUIRE_ISOLATED_NETWORK();
        ViewerTestEnv env;
        // Both the barometer and the rain are in inches.
        Tmainform *w = startWith(env, "baro=inches\r\nrain=inches\r\n");
        inside(w).live.livePressure = 1045;
        inside(w).live.liveRainDay = 60;
        inside(w).live.liveIndoorHumidity = 0;
        inside(w).Timer1Timer();
        // 1045 hPa is 30.859 in., shown as 308.59 on a dial that counts in tenths; its top stays
        // at 307 although the needle lies beyond it.
        QCOMPARE(w->ui->barometerdial->valueTo(), 307.0);
        QVERIFY(qAbs(w->ui->barometerdial->value() - 308.59) < 0.01);
        QCOMPARE(w->ui->barometerdial->valueUnit(), QStringLiteral("30.859 in."));
        // 60 mm of rain is 60 / 25.4 = 2.362 in., and the rain bar's top becomes 4 in.
        QCOMPARE(w->ui->raintoday->valueTo(), 4.0);
        QVERIFY(qAbs(w->ui->raintoday->value() - 2.362) < 0.001);
        QVERIFY(w->ui->raintoday->valueUnit().startsWith("day/mth/yr 2.362 / "));
        // An indoor humidity of 0 hides the dial and its label; a real reading shows them again.
        QVERIFY(w->ui->indoorhumdial->isHidden());
        QVERIFY(w->ui->Label9->isHidden());
        inside(w).live.liveIndoorHumidity = 40;
        inside(w).Timer1Timer();
        QVERIFY(!w->ui->indoorhumdial->isHidden());
        QVERIFY(!w->ui->Label9->isHidden());
        QCOMPARE(w->ui->indoorhumdial->valueUnit(), QStringLiteral("40 %"));

        // hPa: the top goes to 1050; no barometer (0) lowers nothing.
        Formunits->ui->baroinhpa->setChecked(true);
        w->ui->barometerdial->setRange(970, 1040);
        inside(w).live.livePressure = 0;
        inside(w).Timer1Timer();
        // A pressure of 0 leaves the bottom at 970.
        QCOMPARE(w->ui->barometerdial->valueFrom(), 970.0);
        inside(w).live.livePressure = 1045;
        inside(w).Timer1Timer();
        // 1045 hPa lifts the top from 1040 to 1050.
        QCOMPARE(w->ui->barometerdial->valueTo(), 1050.0);
        QCOMPARE(w->ui->barometerdial->valueUnit(), QStringLiteral("1045.0 hPa"));
    }

    void gustNeedle()
    {
        REQUIRE_ISOLATED_NETWORK();
        ViewerTestEnv env;
        Tmainform *w = startWith(env, "");
        inside(w).Timer1Timer();
        QVERIFY(inside(w).shiftwind->isActive()); // the first tick always starts it
        // The climb from the start runs at interval 9.
        QCOMPARE(inside(w).shiftwind->interval(), 9);
        // The needle climbs in steps of 0.2 and rests within 0.2 below the target.
        while (inside(w).shiftwind->isActive())
            inside(w).shiftwindTimer();
        // From 0, in steps of 0.2, the needle ends at most 0.2 below 10.
        QVERIFY(w->ui->gustdial->value() <= 10.0 && w->ui->gustdial->value() > 9.8);
        inside(w).live.liveGustSpeed = 10.3;
        inside(w).Timer1Timer();
        // A small rise to 10.3 starts no animation.
        QVERIFY(!inside(w).shiftwind->isActive());
        inside(w).live.liveGustSpeed = 120;
        inside(w).Timer1Timer();
        QVERIFY(inside(w).shiftwind->isActive());
        // A jump to 120 starts it again, at interval 1 instead of 9.
        QCOMPARE(inside(w).shiftwind->interval(), 1);
    }

    // A datagram can carry any gust: the animation must end within the dial's
    // own span, wherever the rocker switch has put it.
    void absurdGustStaysOnTheDial_data()
    {
        QTest::addColumn<QByteArray>("units");
        QTest::addColumn<bool>("rockerUp");
        QTest::addColumn<double>("gust");
        // The rows give huge, hugely negative, infinite and NaN gusts, in knots, in km/h and with
        // the scale moved up by the rocker switch.
        QTest::newRow("huge, knots") << QByteArray() << false << 99999999999.0;
        QTest::newRow("huge, scale moved up") << QByteArray() << true << 99999999999.0;
        QTest::newRow("huge, km/h") << QByteArray("wind=kmh\r\n") << false << 99999999999.0;
        QTest::newRow("hugely negative") << QByteArray() << false << -99999999999.0;
        QTest::newRow("infinite") << QByteArray() << false << qInf();
        QTest::newRow("not a number") << QByteArray() << false << qQNaN();
    }
    void absurdGustStaysOnTheDial()
    {
        REQUIRE_ISOLATED_NETWORK();
        QFETCH(QByteArray, units);
        QFETCH(bool, rockerUp);
        QFETCH(double, gust);
        ViewerTestEnv env;
        Tmainform *w = startWith(env, units);
        Gauge *dial = w->ui->gustdial;
        if (rockerUp)
            w->ui->AbRockerSwitch1->click();
        inside(w).live.liveGustSpeed = gust;
        inside(w).Timer1Timer();
        // needleTarget must already lie in the dial's range before any step is taken.
        QVERIFY(inside(w).needleTarget >= dial->valueFrom() && inside(w).needleTarget <= dial->valueTo());
        // The bound is a generous count of 0.2 steps across the span, plus two; a span of 0 to 50
        // gives 252. Stopping there keeps a target the needle never reaches from looping the test
        // forever.
        const int bound = int((dial->valueTo() - dial->valueFrom()) / 0.2) + 2;
        int steps = 0;
        while (inside(w).shiftwind->isActive() && steps <= bound) {
            inside(w).shiftwindTimer();
            ++steps;
        }
        QVERIFY2(!inside(w).shiftwind->isActive(), qPrintable(QStringLiteral("still animating after %1 steps").arg(steps)));
        QVERIFY(dial->value() >= dial->valueFrom() && dial->value() <= dial->valueTo());
    }

    void rockerSwitchAndMarkerReset()
    {
        REQUIRE_ISOLATED_NETWORK();
        ViewerTestEnv env;
        Tmainform *w = startWith(env, "wind=ms\r\n");
        Ui::Tmainform *m = w->ui;
        m->gustdial->setValue(12);
        const double top = m->gustdial->valueTo();
        // In m/s, the rocker switch leaves the top as it was.
        m->AbRockerSwitch1->click();
        QCOMPARE(m->gustdial->valueTo(), top);

        // A unit change starts the markers afresh: the maximum is marked again in knots.
        Formunits->ui->windinkts->setChecked(true);
        m->gustdial->setValue(12);
        m->gustdial->setValueTo(50);
        m->AbRockerSwitch1->click();
        // The top depends on the rocker's state after the click: 75 when it is checked, 25
        // otherwise.
        QCOMPARE(m->gustdial->valueTo(), m->AbRockerSwitch1->isChecked() ? 75.0 : 25.0);
        QCOMPARE(m->gustdial->maxMarker(), 12.0);
        QCOMPARE(m->gustdial->value(), 12.0);

        // Button7 resets the markers to far-off values (barometer minimum 2000 and maximum 0,
        // temperature maximum -100, humidity minimum 100), so the next value sets each of them.
        m->Button7->click();
        QCOMPARE(m->barometerdial->minMarker(), 2000.0);
        QCOMPARE(m->barometerdial->maxMarker(), 0.0);
        QCOMPARE(m->temperaturedial->maxMarker(), -100.0);
        QCOMPARE(m->humiditydial->minMarker(), 100.0);
        m->barometerdial->setValue(1013);
        QCOMPARE(m->barometerdial->minMarker(), 1013.0);
    }

    void screenSaverLine_data()
    {
        QTest::addColumn<QByteArray>("units");
        QTest::addColumn<QString>("line");
        // Each row gives the units and the whole line. 10 knots is 18.5 km/h (10 × 1.852), 11.5
        // mph and 5.1 m/s; 12.5 °C is 54.5 °F; 1013.2 hPa is 29.9 in.; 1.2 mm is 0.047 in.,
        // written "0.0 in.".
        QTest::newRow("knots, celsius, hPa, mm")
            << QByteArray("wind=kts\r\n") << "10.0 kts   E 90 \u00B0 12.5 \u00B0C 80 % 1013.2 hpa 1.2 mm";
        QTest::newRow("km/h says kph") << QByteArray("wind=kmh\r\n")
                                       << "18.5 kph   E 90 \u00B0 12.5 \u00B0C 80 % 1013.2 hpa 1.2 mm";
        QTest::newRow("mph, fahrenheit, inches")
            << QByteArray("wind=mph\r\ntemp=faren\r\nbaro=inches\r\nrain=inches\r\n")
            << "11.5 mph   E 90 \u00B0 54.5 \u00B0F 80 % 29.9 in. 0.0 in.";
        // mb writes the pressure with the same "hpa" unit as hPa.
        QTest::newRow("m/s, mb") << QByteArray("wind=ms\r\nbaro=mb\r\n")
                                 << "5.1 m/s   E 90 \u00B0 12.5 \u00B0C 80 % 1013.2 hpa 1.2 mm";
    }
    void screenSaverLine()
    {
        REQUIRE_ISOLATED_NETWORK();
        QFETCH(QByteArray, units);
        QFETCH(QString, line);
        ViewerTestEnv env;
        Tmainform *w = startWith(env, units + "screen saver=yes\r\n");
        inside(w).Timer1Timer(); // the line takes the direction text the previous tick left
        inside(w).Timer1Timer();
        QCOMPARE(screenIni->readString("screen saver", "data"), line);
    }

    // The station's name shows whole where it fits; a longer one ends in
    // "…" within its place and shows whole in the tool tip, until a name
    // that fits comes again.
    void stationNameWholeOrElided()
    {
        REQUIRE_ISOLATED_NETWORK();
        ViewerTestEnv env;
        // The record file lives in the program folder, and the settings below make each tick read
        // it.
        const QString record = env.program.path() + "/live.txt";
        auto poll = [&](Tmainform *w, const QByteArray &name) {
            QFile f(record);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The name sits at field 32 counting from 0, the same place
            // recordTextsSendNoLayoutRequests fills with the station name.
            f.write("12345 8 9 90 12.5 80 1013.2 1.2 0 0 0 0 21 45 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 " + name
                    + " 0 0 0 6\r\n");
            f.close();
            // The tick reads the file, and processEvents lets the label's change settle before the
            // checks.
            inside(w).Timer1Timer();
            QCoreApplication::processEvents();
        };
        Tmainform *w = startWith(env, "[clientrawfile]\r\nuse=yes\r\nlocation=" + record.toUtf8() + "\r\n");
        QLabel *label = w->ui->stationname;
        const QString longName = QStringLiteral("Harbour-Hill-Lighthouse-Weather-Station-North-Pier");
        // The long name is wider than the label, so this case must elide.
        QVERIFY(label->fontMetrics().horizontalAdvance(longName) > label->contentsRect().width());

        poll(w, longName.toLatin1());
        // The text ends in "…", keeps the start of the name and fits within the label's width.
        QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
        QVERIFY(longName.startsWith(label->text().chopped(1)));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
        QCOMPARE(label->toolTip(), longName);

        poll(w, "Harbour-Hill");
        QCOMPARE(label->text(), QStringLiteral("Harbour-Hill"));
        // A name that fits clears the tool tip.
        QCOMPARE(label->toolTip(), QString());
        QCOMPARE(env.errors.messages, QStringList());
    }

    void refusedScreenSaverWriteLeavesTheDisplayLive()
    {
        REQUIRE_ISOLATED_NETWORK();
        ViewerTestEnv env;
        const QString record = env.program.path() + "/live.txt";
        QFile f(record);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The gust field is 9, so Label3 must show "9.0 kts" once the poll has worked.
        f.write("12345 8 9 90 12.5 80 1013.2 1.2 0 0 0 0 21 45 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 polled 0 0 0 6\r\n");
        f.close();
        Tmainform *w = startWith(env, "screen saver=yes\r\n[clientrawfile]\r\nuse=yes\r\nlocation=" + record.toUtf8()
                                          + "\r\n");
        const QString store = screenIni->fileName();
        const QString refused = QStringLiteral("Unable to write to %1: is a folder").arg(store);
        // A folder where the screen store should be refuses the write.
        QVERIFY(QDir().mkpath(store));
        for (int tick = 0; tick < 3; ++tick) {
            inside(w).Timer1Timer();
            QCoreApplication::processEvents();
        }
        // The poll and the refresh ran all the same, and the message came once.
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("polled"));
        QCOMPARE(w->ui->Label3->text(), QStringLiteral("9.0 kts"));
        // Three refused ticks give one message.
        QCOMPARE(env.errors.messages, QStringList{refused});

        // Once a write succeeds, a new refusal is reported again.
        QVERIFY(QDir(store).removeRecursively());
        inside(w).Timer1Timer();
        QCoreApplication::processEvents();
        QVERIFY(!screenIni->readString("screen saver", "data").isEmpty());
        // The written file is replaced by a folder again. The success has re-armed the report, so
        // this refusal is reported once more.
        QVERIFY(QFile::remove(store) && QDir().mkpath(store));
        inside(w).Timer1Timer();
        inside(w).Timer1Timer();
        QCoreApplication::processEvents();
        QCOMPARE(env.errors.messages, (QStringList{refused, refused}));
    }

    void trayNumber_data()
    {
        QTest::addColumn<double>("temp");
        QTest::addColumn<QString>("text");
        // The tray shows the temperature rounded to a whole degree, half to even, with one zero
        // decimal: 21.5 and 22.5 both give 22.0, and -0.4 gives 0.0 with no sign.
        QTest::newRow("21.4") << 21.4 << "21.0";
        QTest::newRow("-0.4") << -0.4 << "0.0";
        QTest::newRow("21.5 halves to even") << 21.5 << "22.0";
        QTest::newRow("22.5 halves to even") << 22.5 << "22.0";
    }
    void trayNumber()
    {
        REQUIRE_ISOLATED_NETWORK();
        QFETCH(double, temp);
        QFETCH(QString, text);
        ViewerTestEnv env;
        Tmainform *w = startWith(env, "");
        inside(w).live.liveTemp = temp;
        inside(w).Timer1Timer();
        TrayPicture expected;
        expected.text = text;
        // Point size 7 matches the default of the tray icon size spin box.
        expected.pointSize = 7;
        QCOMPARE(inside(w).trayBitmap, drawTrayPicture(expected));
        // The same number in a new point size is drawn again.
        Formunits->ui->SpinEdittrayicon->setValue(9);
        inside(w).Timer1Timer();
        expected.pointSize = 9;
        QCOMPARE(inside(w).trayBitmap, drawTrayPicture(expected));
    }

    void titleHintAndHiddenCaption()
    {
        REQUIRE_ISOLATED_NETWORK();
        ViewerTestEnv env;
        Tmainform *w = startWith(env, "");
        inside(w).Timer1Timer();
        const QString summary = QStringLiteral("  E,10.0,12.5 \u00B0C,1.2 mm");
        // applicationTitle is the summary plus the time label; the tray hint is the summary alone.
        QCOMPARE(inside(w).applicationTitle, summary + " 12:34:56   5 Jun");
        QCOMPARE(inside(w).FormTrayIcon1->hint(), summary);
        QCOMPARE(w->windowTitle(), QStringLiteral("Skyglass vers 9.4 ") + inside(w).applicationTitle);
        // The tool tips come from liveMaxGust 20, liveMaxTemp 15 and liveMinTemp 5.
        QCOMPARE(w->ui->gustdial->toolTip(), QStringLiteral("Max gust =20.0"));
        QCOMPARE(w->ui->temperaturedial->toolTip(), QStringLiteral("Max= 15.0 Min= 5.0"));
        // A hidden window still gets the new title at each tick.
        w->hide();
        inside(w).Timer1Timer();
        QCOMPARE(w->windowTitle(), QStringLiteral("Skyglass vers 9.4 ") + inside(w).applicationTitle);
    }

    // The main window's caption (and so its task bar entry) carries the
    // title at every tick, shown or hidden; no other window's does: the
    // application's display name, which the desktop joins to every caption,
    // stays the program's name.
    void titleFollowsTheTicks_data()
    {
        QTest::addColumn<bool>("hiddenFirst");
        QTest::newRow("never hidden") << false;
        QTest::newRow("restored from hiding") << true;
    }
    void titleFollowsTheTicks()
    {
        REQUIRE_ISOLATED_NETWORK();
        QFETCH(bool, hiddenFirst);
        // The display name is taken before start, so any change made by the window shows below.
        const QString displayName = QGuiApplication::applicationDisplayName();
        ViewerTestEnv env;
        Tmainform *w = startWith(env, "");
        // Hiding and ticking before showing again covers a window restored from hiding.
        if (hiddenFirst) {
            w->hide();
            inside(w).Timer1Timer();
            w->show();
        }
        Formunits->show();
        inside(w).live.liveGustSpeed = 30;
        inside(w).live.liveTemp = 18;
        // 340 / 22.5 = 15.1, which rounds to 15, NNW; the test then looks for "NNW" in the other
        // windows' titles.
        inside(w).live.liveDirection = 340;
        inside(w).live.liveRainDay = 4;
        w->ui->time->setText("13:00:00   5 Jun");
        inside(w).Timer1Timer();
        const QString title = QStringLiteral("NNW,30.0,18.0 \u00B0C,4.0 mm 13:00:00   5 Jun");
        QCOMPARE(inside(w).applicationTitle, title);
        QCOMPARE(w->windowTitle(), QStringLiteral("Skyglass vers 9.4 ") + title);
        // The display name must stay the same, since the desktop joins it to every caption.
        QCOMPARE(QGuiApplication::applicationDisplayName(), displayName);
        for (QWindow *other : QGuiApplication::topLevelWindows())
            if (other != w->windowHandle())
                QVERIFY2(!other->title().contains(QLatin1String("NNW")), qPrintable(other->title()));
        QVERIFY(!Formunits->windowTitle().contains(QLatin1String("NNW")));
    }

    // Until the first record nothing reads like a measurement, no range is
    // widened for zeros, and the title, tray and LED say what is awaited
    // and from where.
    void waitingForTheFirstRecord_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("reason"); // why nothing came, once the source was tried
        QTest::newRow("multicast, defaults") << QByteArray() << "231.31.31.31:333" << "";
        QTest::newRow("multicast, own group and port")
            << QByteArray("[New units]\r\nserver=239.1.2.3\r\nport=5001\r\n") << "239.1.2.3:5001" << "";
        QTest::newRow("record file") << QByteArray("[clientrawfile]\r\nuse=yes\r\nlocation=/nowhere/clientraw.txt\r\n")
                                     << "/nowhere/clientraw.txt" << "file not found";
        QTest::newRow("download")
            << QByteArray("[New units]\r\nuse http?=yes\r\ninternet url=http://127.0.0.1:9/clientraw.txt\r\n")
            << "http://127.0.0.1:9/clientraw.txt" << "connection refused";
    }
    void waitingForTheFirstRecord()
    {
        REQUIRE_ISOLATED_NETWORK();
        QFETCH(QByteArray, settings);
        QFETCH(QString, source);
        QFETCH(QString, reason);
        ViewerTestEnv env;
        env.writeSettings(settings);
        Tmainform *w = env.start();
        const QString displayName = QGuiApplication::applicationDisplayName();
        for (int tick = 0; tick < 2; ++tick) {
            Ui::Tmainform *m = w->ui;
            // Before any record, the labels show dashes and every dial holds NaN.
            for (QLabel *l : {m->Label3, m->Label1, m->direction_disp, m->Labelrainrate})
                QCOMPARE(l->text(), QStringLiteral("---"));
            for (Gauge *g : std::initializer_list<Gauge *>{m->gustdial, m->averagedial, m->temperaturedial,
                                                            m->heatindexdial, m->humiditydial, m->barometerdial,
                                                            m->dewpointdial, m->indoortempdial, m->raintoday})
                QVERIFY2(std::isnan(g->value()), qPrintable(g->objectName()));
            QCOMPARE(m->humiditydial->valueUnit(), QStringLiteral("%"));
            // The dew point and indoor ranges keep their defaults: zeros widen nothing.
            QCOMPARE(m->dewpointdial->valueFrom(), -20.0);
            QCOMPARE(m->dewpointdial->valueTo(), 35.0);
            QCOMPARE(m->indoortempdial->valueFrom(), -20.0);
            const QString waiting = QStringLiteral("Waiting for data from ") + source
                + (tick == 1 && !reason.isEmpty() ? QStringLiteral(": ") + reason : QString());
            QCOMPARE(w->windowTitle(), QStringLiteral("Skyglass vers 9.4 ") + waiting);
            QCOMPARE(inside(w).FormTrayIcon1->hint(), waiting);
            QCOMPARE(m->datainled->caption(), QStringLiteral("Waiting for data"));
            QCOMPARE(m->datainled->toolTip(), waiting);
            TrayPicture none;
            none.text = QStringLiteral("--");
            // The tray shows "--" instead of a number.
            QCOMPARE(inside(w).trayBitmap, drawTrayPicture(none));
            QCOMPARE(QGuiApplication::applicationDisplayName(), displayName);
            if (tick == 0) {
                // The spy exists before the tick, so no finished signal is missed. If the tick
                // left Timer1 stopped, the test waits up to five seconds for the download to end
                // before the second pass.
                QSignalSpy done(inside(w).httpgetfile, &HttpClient::finished);
                inside(w).Timer1Timer();
                if (!inside(w).Timer1->isActive())
                    QVERIFY(done.wait(5000));
            }
        }
    }

    // Once records come the LED, its tool tip, the title and the tray say
    // when the last one did (the tool tip also from where), and plainly that
    // they stopped when none came for a minute; the reading stays shown.
    void ledCaptionFollowsTheRecords()
    {
        REQUIRE_ISOLATED_NETWORK();
        ViewerTestEnv env;
        Tmainform *w = env.start();
        Ui::Tmainform *m = w->ui;
        QCOMPARE(m->datainled->toolTip(), QStringLiteral("Waiting for data from 231.31.31.31:333"));
        // The record's direction field is 0, so the title below starts with "  N".
        inside(w).update(record("12.5", "80", "10", "1.2"));
        const QString at = inside(w).dataStatus.lastRecord().time().toString("HH:mm:ss");
        // The caption is set by the record itself, before any tick.
        QCOMPARE(m->datainled->caption(), QStringLiteral("Last data ") + at);
        inside(w).Timer1Timer();
        QCOMPARE(m->Label3->text(), QStringLiteral("10.0 kts"));
        QCOMPARE(m->temperaturedial->value(), 12.5);
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Skyglass vers 9.4   N,10.0,12.5 \u00B0C,1.2 mm")));
        QCOMPARE(m->datainled->caption(), QStringLiteral("Last data ") + at);
        QCOMPARE(m->datainled->toolTip(), QStringLiteral("Last data ") + at + " from 231.31.31.31:333");

        // 61 seconds ago is past the minute after which records count as stopped.
        const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-61);
        inside(w).dataStatus.recordArrived(longAgo);
        inside(w).Timer1Timer();
        const QString stopped = QStringLiteral("No data since ") + longAgo.time().toString("HH:mm:ss");
        // The caption drops the seconds; the tool tip, title and tray hint keep them and add the
        // source.
        QCOMPARE(m->datainled->caption(), QStringLiteral("No data since ") + longAgo.time().toString("HH:mm"));
        QCOMPARE(m->datainled->toolTip(), stopped + " from 231.31.31.31:333");
        QCOMPARE(w->windowTitle(), "Skyglass vers 9.4 " + stopped + " from 231.31.31.31:333");
        QCOMPARE(inside(w).FormTrayIcon1->hint(), stopped + " from 231.31.31.31:333");
        // The last readings stay on the dials and labels.
        QCOMPARE(m->Label3->text(), QStringLiteral("10.0 kts"));
        QCOMPARE(m->temperaturedial->value(), 12.5);
        inside(w).update(record("12.6", "80", "10", "1.2"));
        // A new record brings the fresh caption back at once.
        QVERIFY(m->datainled->caption().startsWith(QStringLiteral("Last data ")));
        inside(w).Timer1Timer();
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Skyglass vers 9.4   N,10.0,12.6 \u00B0C,1.2 mm")));
    }

    // Since when no data came, in words that read the same in any locale,
    // with the day once it was not today.
    void stoppedTextNamesTheDayWhenNotToday_data()
    {
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        const QDate day(2026, 12, 13);
        QTest::newRow("today") << QDateTime(day, QTime(4, 15, 7)) << QDateTime(day, QTime(9, 0)) << "No data since 04:15:07";
        // Across midnight the day and short month name are added, although only half an hour has
        // passed.
        QTest::newRow("yesterday") << QDateTime(day.addDays(-1), QTime(23, 10, 5)) << QDateTime(day, QTime(0, 30))
                                   << "No data since 12 Dec 23:10:05";
    }
    void stoppedTextNamesTheDayWhenNotToday()
    {
        QFETCH(QDateTime, last);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        // The default locale is switched to Japanese and restored afterwards, to show that the
        // text does not follow the locale.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        DataStatus status;
        status.recordArrived(last);
        // Both rows are past the minute, so stale must hold before the text is read.
        QVERIFY(status.stale(now));
        QCOMPARE(status.stoppedText(now), text);
        QLocale::setDefault(before);
    }

    // The caption of a fresh record is reused within a second of the clock:
    // a record in another second, later or earlier (the clock set back),
    // gets its own time, and one in the same second the same text.
    void freshCaptionIsTheRecordsClockTime_data()
    {
        QTest::addColumn<qint64>("firstMs");
        QTest::addColumn<qint64>("secondMs");
        // base is a clock time of 12:34:56. The rows pair times in one second, adjacent seconds, a
        // later and an earlier second, the same clock second a day later, and times before the
        // epoch.
        const qint64 base = QDateTime(QDate(2026, 6, 5), QTime(12, 34, 56)).toMSecsSinceEpoch();
        QTest::newRow("same second") << base << base + 999;
        // 999 and 1000 ms past base fall in adjacent seconds.
        QTest::newRow("next second by a millisecond") << base + 999 << base + 1000;
        QTest::newRow("a minute later") << base + 500 << base + 60500;
        QTest::newRow("clock set back") << base + 5000 << base + 100;
        QTest::newRow("a day later, same clock second") << base << base + 86400000;
        // Before the epoch the counts are negative, and -1500 and -1 still lie in different
        // seconds.
        QTest::newRow("before the epoch") << qint64(-1500) << qint64(-1);
    }
    void freshCaptionIsTheRecordsClockTime()
    {
        QFETCH(qint64, firstMs);
        QFETCH(qint64, secondMs);
        DataStatus status;
        // The order is first, second, then first again, so going back must replace the second's
        // caption instead of keeping it.
        for (const qint64 ms : {firstMs, secondMs, firstMs}) {
            const QString expected = QStringLiteral("Last data ")
                + QDateTime::fromMSecsSinceEpoch(ms).time().toString(QStringLiteral("HH:mm:ss"));
            // recordArrivedAt returns the caption for the record's own clock time, and ledCaption
            // for the same instant must agree.
            QCOMPARE(status.recordArrivedAt(ms), expected);
            QCOMPARE(status.ledCaption(QDateTime::fromMSecsSinceEpoch(ms)), expected);
            // lastRecord keeps the exact milliseconds, not the caption's whole second.
            QCOMPARE(status.lastRecord().toMSecsSinceEpoch(), ms);
        }
    }

    // The labels a record writes sit at fixed places: a new text repaints
    // them but sends no layout request through the event loop, which at a
    // flood of records would cost a pass of the loop for each one.
    void recordTextsSendNoLayoutRequests()
    {
        REQUIRE_ISOLATED_NETWORK();
        ViewerTestEnv env;
        Tmainform *w = env.start();
        // The test waits for the window to show and drains the layout requests of the first
        // showing before counting.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        struct Counter : QObject
        {
            int requests = 0;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                // Only widget layout requests are counted; returning false lets every event
                // through.
                if (e->type() == QEvent::LayoutRequest && o->isWidgetType())
                    ++requests;
                return false;
            }
        } counter;
        // A filter on the application sees every event before its receiver does.
        qApp->installEventFilter(&counter);
        QString text = record("12.5", "80", "10", "1.2");
        for (int second = 0; second < 3; ++second) {
            QStringList f = text.split(QLatin1Char(' '));
            // The record is padded to 115 fields so that index 113 can be set.
            while (f.size() < 115)
                f.append(QStringLiteral("0"));
            // Fields 31, 32 and 34 change on every pass (the clock's second, the station name and
            // the solar reading), so every moving text is written.
            f[31] = QString::number(second);
            f[32] = QStringLiteral("Station-%1").arg(second);
            f[34] = QString::number(40 + second);
            f[113] = QString::number(second + 1);
            // The temperature alternates between 5 and 25, so Label30 switches between Windchill
            // and Heat index.
            f[4] = second % 2 ? QStringLiteral("25") : QStringLiteral("5"); // the dial's caption turns over
            inside(w).update(f.join(QLatin1Char(' ')));
            QCoreApplication::processEvents();
            QCOMPARE(w->ui->time->text(), QStringLiteral("00:00:0%1   0 Jun").arg(second));
            QCOMPARE(w->ui->stationname->text(), QStringLiteral("Station-%1").arg(second));
            QCOMPARE(w->ui->solarreading->text(), QStringLiteral("%1 %").arg(40 + second));
            QCOMPARE(w->ui->Label30->text(), second % 2 ? QStringLiteral("Heat index") : QStringLiteral("Windchill"));
        }
        qApp->removeEventFilter(&counter);
        // None of the label changes may ask for a new layout.
        QCOMPARE(counter.requests, 0);
    }

    // A dial is given one value per record, the one it shows, so right after
    // the reset its markers sit on that value; the rain bar's markers are
    // reset with the others.
    void markersAfterTheResetFollowWhatIsShown_data()
    {
        QTest::addColumn<QString>("temp");
        QTest::addColumn<QString>("humidity");
        QTest::addColumn<QString>("wind");
        QTest::addColumn<QString>("label");
        QTest::newRow("windchill") << "5" << "60" << "20" << "Windchill";
        QTest::newRow("heat index") << "32" << "70" << "5" << "Heat index";
    }
    void markersAfterTheResetFollowWhatIsShown()
    {
        REQUIRE_ISOLATED_NETWORK();
        QFETCH(QString, temp);
        QFETCH(QString, humidity);
        QFETCH(QString, wind);
        QFETCH(QString, label);
        ViewerTestEnv env;
        Tmainform *w = env.start();
        Ui::Tmainform *m = w->ui;
        const QByteArray t = temp.toLatin1(), h = humidity.toLatin1(), v = wind.toLatin1();
        // Rain rises through 3.0 and 6.0 before the reset, so stale markers would sit below 7.5.
        inside(w).update(record(t, h, v, "3.0"));
        inside(w).Timer1Timer();
        inside(w).update(record(t, h, v, "6.0"));
        inside(w).Timer1Timer();
        m->Button7->click();
        inside(w).update(record(t, h, v, "7.5"));
        inside(w).Timer1Timer();
        // The row's temperature, humidity and wind choose which value the dial shows.
        QCOMPARE(m->Label30->text(), label);
        QCOMPARE(m->heatindexdial->maxMarker(), m->heatindexdial->value());
        QCOMPARE(m->heatindexdial->minMarker(), m->heatindexdial->value());
        QCOMPARE(m->raintoday->value(), 7.5);
        QCOMPARE(m->raintoday->minMarker(), 7.5);
        QCOMPARE(m->raintoday->maxMarker(), 7.5);
    }

    // In Beaufort, as in every other unit, the title, the tray's tool tip and
    // the dials' hints follow the records, the speeds in Beaufort numbers;
    // stored so from the start, or chosen while records come.
    void beaufortTitleAndHintsFollowTheData_data()
    {
        QTest::addColumn<bool>("fromTheStart");
        QTest::newRow("Beaufort stored") << true;
        QTest::newRow("Beaufort chosen while running") << false;
    }
    void beaufortTitleAndHintsFollowTheData()
    {
        REQUIRE_ISOLATED_NETWORK();
        QFETCH(bool, fromTheStart);
        ViewerTestEnv env;
        env.writeSettings(fromTheStart ? "[New units]\r\nwind=bft\r\n" : "");
        Tmainform *w = env.start();
        Ui::Tmainform *m = w->ui;
        const QString time = QStringLiteral("13:05:09   5 Jun");
        // timed builds a record at 13:05 and the given second: fields 29 to 31 are the clock, 35
        // the day, 46 and 47 the day's maximum and minimum temperature, and 71 the maximum gust,
        // with direction 90.
        auto timed = [](const char *second, std::initializer_list<std::pair<int, const char *>> more) {
            QString r = withFields(record("12.5", "80", "10", "1.2"),
                                   {{3, "90"}, {29, "13"}, {30, "5"}, {31, second}, {35, "5"}, {46, "15"},
                                    {47, "5"}, {71, "60"}});
            return withFields(r, more);
        };
        if (!fromTheStart) {
            inside(w).update(timed("1", {}));
            inside(w).Timer1Timer();
            // In knots, the hint still shows one decimal before Beaufort is chosen.
            QCOMPARE(inside(w).FormTrayIcon1->hint(), QStringLiteral("  E,10.0,12.5 \u00B0C,1.2 mm"));
            Formunits->ui->windinbft->setChecked(true);
        }
        // Gust 47.8 knots is Beaufort 10, the average of 47.0 Beaufort 9, the
        // maximum gust of 60 knots Beaufort 11.
        inside(w).update(timed("9", {{1, "47.0"}, {2, "47.8"}}));
        inside(w).Timer1Timer();
        // Both speeds drop their decimals in Beaufort, and the gust dial holds the Beaufort number
        // 10 as well.
        QCOMPARE(m->Label3->text(), QStringLiteral("10 bft"));
        QCOMPARE(m->Label1->text(), QStringLiteral("9 bft"));
        QCOMPARE(m->gustdial->value(), 10.0);
        const QString summary = QStringLiteral("  E,10,12.5 \u00B0C,1.2 mm");
        QCOMPARE(w->windowTitle(), QStringLiteral("Skyglass vers 9.4 ") + summary + QLatin1Char(' ') + time);
        QCOMPARE(inside(w).FormTrayIcon1->hint(), summary);
        // The maximum gust of 60 knots is Beaufort 11.
        QCOMPARE(m->gustdial->toolTip(), QStringLiteral("Max gust =11"));
        QCOMPARE(m->temperaturedial->toolTip(), QStringLiteral("Max= 15.0 Min= 5.0"));

        // The next record is shown as well.
        inside(w).update(timed("12", {{1, "3"}, {2, "5.2"}, {3, "180"}, {4, "13.5"}, {46, "16"}}));
        inside(w).Timer1Timer();
        QCOMPARE(inside(w).FormTrayIcon1->hint(), QStringLiteral("  S,2,13.5 \u00B0C,1.2 mm"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Skyglass vers 9.4   S,2,13.5 \u00B0C,1.2 mm 13:05:12   5 Jun"));
        QCOMPARE(m->temperaturedial->toolTip(), QStringLiteral("Max= 16.0 Min= 5.0"));
        QVERIFY(env.errors.messages.isEmpty());
    }
};

// As in the main-window tests, QTEST_MAIN runs the test functions, and the .moc include serves
// this file's Q_OBJECT class.
QTEST_MAIN(TestRefresh)
#include "tst_refresh.moc"
