/*
 * Qt Test cases for the units and settings window (Formunits) working together with the main
 * window (Tmainform). Each case writes INI text through ViewerTestEnv and starts the main window,
 * which loads those settings. It then drives the window's radio buttons, spin boxes, OK (BitBtn1)
 * and Cancel (BitBtn2). It checks the main window's dials, captions, trends and multicast
 * listener, and reads the saved file back through IniFile. UnitLayout and currentLayout take a
 * snapshot of every unit-dependent part of the main window, so a data-driven case can compare a
 * whole expected layout. Each `_data` slot adds columns that the matching test fetches in the same
 * order and type.
 */
#include "unitsaccess.h"
#include "httpfixture.h"
#include "platform/httpclient.h"
#include "replacecount.h"
#include "platform/multicastreceiver.h"
#include "ui_formunits.h"
#include "ui_mainform.h"
#include "viewertestenv.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QUdpSocket>
#include <cmath>

// How the main window must look after OK in the units a row ends in.
struct UnitLayout
{
    // Range of the heat dial, which shows either the heat index or the windchill (see heatLabel).
    double heatFrom, heatTo;
    // heatUnit is the dial's unit string; heatLabel is the caption in Label30, such as "Heat
    // index" or "Windchill".
    QString heatUnit, heatLabel;
    // Ranges of the outdoor, indoor and dew-point thermometers.
    double tempFrom, tempTo, indoorFrom, indoorTo, dewFrom, dewTo;
    // Unit string of the outdoor thermometer, taken as the unit for all the thermometers and the
    // temperature trend.
    QString thermoUnit;
    // Range of series 1 of the `trend` widget, the temperature line.
    double trendFrom, trendTo;
    double baroFrom, baroTo;
    // baroText is read from the barometer dial's valueUnit and holds the read-out with its unit,
    // such as "1013.2 hPa".
    QString baroCaption, baroText;
    // Top of the gust dial; windCaption is Label21 and windText is the read-out in Label3.
    double windTop;
    QString windCaption, windText;
};
// Registers UnitLayout with the meta-type system so that QTest::addColumn<UnitLayout> and QFETCH
// can store and copy it in a data table.
Q_DECLARE_METATYPE(UnitLayout)

class TestFormunits : public QObject
{
    Q_OBJECT
private:
    // Reads a fixture file from the SKYGLASS_FIXTURES folder. It returns an empty array when the
    // file cannot be opened, so callers check for emptiness before they use the result.
    static QByteArray fixture(const char *name)
    {
        QFile f(QStringLiteral(SKYGLASS_FIXTURES "/") + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The braced initializer fills UnitLayout in declaration order. If a field is added or moved,
    // this list must move with it, or values land silently in the wrong fields.
    static UnitLayout currentLayout(Tmainform *w)
    {
        Ui::Tmainform *m = w->ui;
        // The barometer heading's trailing blank differs between the first
        // showing and OK; what it says is what matters.
        return {m->heatindexdial->valueFrom(), m->heatindexdial->valueTo(), m->heatindexdial->valueUnit(),
                m->Label30->text(), m->temperaturedial->valueFrom(), m->temperaturedial->valueTo(),
                m->indoortempdial->valueFrom(), m->indoortempdial->valueTo(), m->dewpointdial->valueFrom(),
                m->dewpointdial->valueTo(), m->temperaturedial->valueUnit(), m->trend->valueFrom(1),
                m->trend->valueTo(1), m->barometerdial->valueFrom(), m->barometerdial->valueTo(),
                m->Label7->text().trimmed(), m->barometerdial->valueUnit(), m->gustdial->valueTo(),
                m->Label21->text(), m->Label3->text()};
    }

private slots:
    // A unit change converts what the user set on page Ranges, rounded to
    // the whole number its field holds; a graph range never set takes the
    // new unit's default span. OK then stores the converted figures.
    void rangesFollowAUnitChange_data()
    {
        // Settings text written before the start, so the main window and the units window load it.
        QTest::addColumn<QByteArray>("settings");
        // Object names of the unit radio button to click and of the spin box whose converted value
        // is checked.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("spin");
        // With a slash, the key names "section/key" in the saved file; without one, the key is
        // looked up in the "New units" section (see the split below).
        QTest::addColumn<QString>("key"); // stored by OK, in section or "New units"
        QTest::addColumn<int>("expected");
        // NaN in both shown columns skips the check of the main window's scales, because the
        // scales are read only when shownTo is not NaN.
        QTest::addColumn<double>("shownFrom"); // on the scale the spin drives; NaN: not checked
        QTest::addColumn<double>("shownTo");
        const double none = qQNaN();
        // Outdoor Use boxes ticked at 25 and -5 °C. In Fahrenheit, 25×1.8+32 = 77 and -5×1.8+32 =
        // 23, so the dial and trend must span 23..77.
        const QByteArray limits = "[New units]\r\ntemp=celsius\r\n[Temp guage max]\r\nuser value=25\r\nuser value use=yes\r\n"
                                  "[Temp guage min]\r\nuser value=-5\r\nuser value use=yes\r\n";
        QTest::newRow("ticked outdoor top, C -> F") << limits << "tempinfaren" << "SpinEdittempgaugemax"
                                                    << "Temp guage max/user value" << 77 << 23.0 << 77.0;
        QTest::newRow("ticked outdoor bottom, C -> F") << limits << "tempinfaren" << "SpinEdittempgaugemin"
                                                       << "Temp guage min/user value" << 23 << 23.0 << 77.0;
        // An unticked limit still converts: 100 °F gives (100-32)/1.8 = 37.8, rounded to 38.
        QTest::newRow("unticked dew-point limit, F -> C")
            << QByteArray("[New units]\r\ntemp=faren\r\n[Dew guage max]\r\nuser value=100\r\n") << "tempincelsius"
            << "SpinEditdewgaugemax" << "Dew guage max/user value" << 38 << none << none;
        // A stored graph range converts too: 30 °C gives 86 °F and 0 °C gives 32 °F. With no
        // ticked limits, the trend spans 32..86.
        QTest::newRow("graph range set, C -> F")
            << QByteArray("[New units]\r\ntemp=celsius\r\ngraph temp high=30\r\ngraph temp low=0\r\n") << "tempinfaren"
            << "SpinEdittemphigh" << "graph temp high" << 86 << 32.0 << 86.0;
        const QByteArray limitsAndGraph = "[New units]\r\ntemp=celsius\r\ngraph temp high=30\r\ngraph temp low=0\r\n"
                                          "[Temp guage max]\r\nuser value=25\r\nuser value use=yes\r\n"
                                          "[Temp guage min]\r\nuser value=-5\r\nuser value use=yes\r\n";
        // The ticked limits hold the trend; the graph range is stored in the new unit all the same.
        QTest::newRow("graph top set and limits ticked, C -> F") << limitsAndGraph << "tempinfaren" << "SpinEdittemphigh"
                                                                 << "graph temp high" << 86 << 23.0 << 77.0;
        // Here the trend keeps the ticked limits' 23..77, while the stored graph low still becomes
        // 0 °C = 32 °F.
        QTest::newRow("graph bottom set and limits ticked, C -> F")
            << limitsAndGraph << "tempinfaren" << "SpinEdittemplow" << "graph temp low" << 32 << 23.0 << 77.0;
        // A range equal to the Celsius default -20..40 is not converted to -4..104. It takes the
        // Fahrenheit default span -40..120 instead.
        QTest::newRow("graph range at the default, C -> F")
            << QByteArray("[New units]\r\ntemp=celsius\r\ngraph temp high=40\r\ngraph temp low=-20\r\n")
            << "tempinfaren" << "SpinEdittemplow" << "graph temp low" << -40 << -40.0 << 120.0;
        // 30 mph × 0.869 = 26.07 knots, rounded to 26.
        QTest::newRow("wind graph 30 mph -> knots")
            << QByteArray("[New units]\r\nwind=mph\r\ngraph wind high=30\r\n") << "windinkts" << "SpinEditwindhigh"
            << "graph wind high" << 26 << 0.0 << 26.0;
        // 30 knots × 1.852 = 55.56 km/h, rounded to 56.
        QTest::newRow("wind graph 30 kts -> km/h")
            << QByteArray("[New units]\r\nwind=kts\r\ngraph wind high=30\r\n") << "windinkmh" << "SpinEditwindhigh"
            << "graph wind high" << 56 << 0.0 << 56.0;
        // With no stored wind range, km/h gets its own default of 100. It does not get the mph
        // default converted to km/h.
        QTest::newRow("wind graph at the default, mph -> km/h")
            << QByteArray("[New units]\r\nwind=mph\r\n") << "windinkmh" << "SpinEditwindhigh" << "graph wind high"
            << 100 << 0.0 << 100.0;
    }
    // Converts through a radio click, checks the spin and the main window's scales before OK, then
    // checks what OK wrote to the file.
    void rangesFollowAUnitChange()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, button);
        QFETCH(QString, spin);
        QFETCH(QString, key);
        QFETCH(int, expected);
        QFETCH(double, shownFrom);
        QFETCH(double, shownTo);
        ViewerTestEnv env;
        env.writeSettings(settings);
        Tmainform *w = env.start();
        // Showing the window loads the stored figures first, so the click converts from the stored
        // values in the stored unit.
        Formunits->show();
        // The click alone converts the spin and lays out the main window, before any OK.
        Formunits->findChild<QRadioButton *>(button)->click();
        auto *field = Formunits->findChild<QSpinBox *>(spin);
        QCOMPARE(field->value(), expected);
        if (!std::isnan(shownTo)) {
            Ui::Tmainform *m = w->ui;
            // The spin's name decides which scales are checked: the wind trend (series 2) or the
            // temperature trend (series 1).
            const bool wind = spin == QLatin1String("SpinEditwindhigh");
            if (wind) {
                // Only the top is compared for wind; shownFrom is not used on this branch.
                QCOMPARE(m->trend2->valueTo(2), shownTo);
                QCOMPARE(m->windscale->valueTo(), shownTo);
            } else {
                QCOMPARE(m->trend->valueFrom(1), shownFrom);
                QCOMPARE(m->trend->valueTo(1), shownTo);
                QCOMPARE(m->tempscale->valueTo(), shownTo);
                // Only the gauge-limit spins also move the outdoor thermometer; the graph-range
                // spins move only the trend and the scale.
                if (spin.contains(QLatin1String("gauge"))) {
                    QCOMPARE(m->temperaturedial->valueFrom(), shownFrom);
                    QCOMPARE(m->temperaturedial->valueTo(), shownTo);
                }
            }
        }
        // OK saves; the file is then read afresh through a new IniFile instead of through the
        // window's state.
        Formunits->ui->BitBtn1->click();
        const QStringList place = key.split('/');
        IniFile ini(env.settingsPath());
        const QString stored = place.size() == 2 ? ini.readString(place[0], place[1])
                                                 : ini.readString(QStringLiteral("New units"), key);
        // The saved value must be the whole number exactly as QString::number prints it, such as
        // "77".
        QCOMPARE(stored, QString::number(expected));
        QVERIFY(env.errors.messages.isEmpty());
    }

    // The settings window loads the stored figures at every showing, in the
    // stored unit: a unit change left by Cancel is undone by that loading
    // without converting the stored figures a second time.
    void reopeningAfterCancelLoadsTheStoredLimits()
    {
        // Only the outdoor top limit is ticked (25 °C), and a wind graph top of 30 is stored.
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\ntemp=celsius\r\ngraph wind high=30\r\n"
                          "[Temp guage max]\r\nuser value=25\r\nuser value use=yes\r\n");
        Tmainform *w = env.start();
        Formunits->show();
        Formunits->ui->tempinfaren->click();
        Formunits->ui->windinmph->click();
        // The click converted 25 °C to 77 °F in the spin, but Cancel below must keep that out of
        // the file.
        QCOMPARE(Formunits->ui->SpinEdittempgaugemax->value(), 77);
        Formunits->ui->BitBtn2->click();
        // The second showing reloads the file: Celsius, 25 and 30 come back, and the main window's
        // thermometer is set back to 25 as well.
        Formunits->show();
        QVERIFY(Formunits->ui->tempincelsius->isChecked());
        QCOMPARE(Formunits->ui->SpinEdittempgaugemax->value(), 25);
        QCOMPARE(w->ui->temperaturedial->valueTo(), 25.0);
        QCOMPARE(Formunits->ui->SpinEditwindhigh->value(), 30);
    }

    // OK listens on a group or port changed on page Multicast at once, and
    // records sent there arrive; an unchanged page leaves the listener (and
    // a bookmark's port) alone.
    void okRestartsTheListenerOnAChangedPort()
    {
        // Opens real UDP sockets and joins a multicast group, so the guard runs before anything
        // else.
        REQUIRE_ISOLATED_NETWORK();
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\nserver=239.9.9.9\r\nport=5301\r\n");
        Tmainform *w = env.start();
        // At start the listener is bound to the stored port, and the title ends with "group:port".
        QCOMPARE(inside(w).client->localPort(), 5301);
        QVERIFY(w->windowTitle().endsWith(QLatin1String("239.9.9.9:5301")));
        Formunits->show();
        // Only the port text changes. OK must rebind to it and keep the listener active.
        Formunits->ui->portedit->setText("5302");
        Formunits->ui->BitBtn1->click();
        QCOMPARE(inside(w).client->localPort(), 5302);
        QVERIFY(inside(w).client->isActive());
        QVERIFY(w->windowTitle().endsWith(QLatin1String("239.9.9.9:5302")));

        QUdpSocket sender;
        // A space-separated record; its fifth field, 12.5, is read back below as liveTemp.
        const QByteArray datagram = "12345 8 10 90 12.5 60 1013.2 1.2 0 0 0 0 21 45";
        // The comma expression sends the datagram again on each retry, until a record is seen or
        // 5000 ms pass. This covers a datagram sent before the group join is complete.
        QTRY_VERIFY_WITH_TIMEOUT(
            (sender.writeDatagram(datagram, QHostAddress("239.9.9.9"), 5302), inside(w).dataStatus.hasRecord()), 5000);
        QCOMPARE(inside(w).live.liveTemp, 12.5);

        // A bookmark's port stays through an OK that changed nothing on page Multicast.
        Formunits->ui->SpinEditport2->setValue(5303);
        w->ui->Button3->click();
        QCOMPARE(inside(w).client->localPort(), 5303);
        Formunits->show();
        // An OK that changes nothing on page Multicast keeps 5303 instead of going back to the
        // page's 5302.
        Formunits->ui->BitBtn1->click();
        QCOMPARE(inside(w).client->localPort(), 5303);
        Formunits->show();
        // A changed group makes OK apply the whole page, so the port goes back to the page's 5302
        // together with the new group.
        Formunits->ui->serveredit->setText("239.9.9.10");
        Formunits->ui->BitBtn1->click();
        QCOMPARE(inside(w).client->multicastGroup(), QStringLiteral("239.9.9.10"));
        QCOMPARE(inside(w).client->localPort(), 5302);

        // Back from the internet to multicast: OK starts the listener again.
        Formunits->ui->CheckBoxinternet->setChecked(true);
        w->hide();
        w->show();
        QVERIFY(!inside(w).client->isActive());
        Formunits->show();
        // Unticking the box and pressing OK must start the listener again on the page's port.
        Formunits->ui->CheckBoxinternet->setChecked(false);
        Formunits->ui->BitBtn1->click();
        QVERIFY(inside(w).client->isActive());
        QCOMPARE(inside(w).client->localPort(), 5302);
        QVERIFY(env.errors.messages.isEmpty());
    }

    // QtTest calls init before every test function, so each case in this class runs behind the
    // network guard, including cases that open no socket.
    void init() { REQUIRE_ISOLATED_NETWORK(); }

    // Round trip: loading a full settings file and pressing OK unchanged must write the same bytes
    // back.
    void okWritesBackWhatLoadingRead()
    {
        const QByteArray golden = fixture("settings-golden.ini");
        QVERIFY(!golden.isEmpty());
        {
            ViewerTestEnv env;
            env.writeSettings(golden);
            Tmainform *w = env.start();
            Ui::TFormunits *u = Formunits->ui;
            // Each check below ties one stored key to the control or global value it must load
            // into.
            QVERIFY(u->windinmph->isChecked());
            QVERIFY(u->tempinfaren->isChecked());
            QVERIFY(u->rainininches->isChecked());
            QVERIFY(u->baroininches->isChecked());
            QCOMPARE(u->SpinEditport5->value(), 5005);
            QCOMPARE(u->SpinEdittrayicon->value(), 9);
            QCOMPARE(u->SpinEditgraphtime->value(), 30);
            QCOMPARE(w->ui->trend->timeScale(), 30);
            QVERIFY(w->ui->trend->options() & MiniTrend::TimeLine);
            QCOMPARE(seaLevelFeet, 120);
            QCOMPARE(clientrawPath, QStringLiteral("/srv/weather/clientraw.txt"));
            QCOMPARE(bookmarkPath2, QStringLiteral("/mnt/club/clientraw.txt"));
            QCOMPARE(u->Labelclientrawlocation->text(), clientrawPath);
            QCOMPARE(w->ui->Button2->text(), QStringLiteral("Home"));
            // A bookmark with no stored name shows the default caption "Bookmark #n".
            QCOMPARE(w->ui->Button4->text(), QStringLiteral("Bookmark #3"));
            QCOMPARE(w->ui->Button6->text(), QStringLiteral("Harbour"));
            QCOMPARE(w->ui->cloudheight->valueUnit(), QStringLiteral(" m"));
            QVERIFY(w->ui->Labellightning->isVisibleTo(w));
            QCOMPARE(w->ui->temperaturedial->valueTo(), 45.0);
            QCOMPARE(w->ui->dewpointdial->valueFrom(), -30.0);
            // The first showing's wind-unit range (mph: 50) comes after the loading.
            QCOMPARE(u->SpinEditwindhigh->value(), 40);
            QCOMPARE(w->ui->windscale->valueTo(), 50.0);
            QCOMPARE(inside(w).client->localPort(), 45000);

            Formunits->show();
            // One replacement of the file for all its keys: on a network
            // share a sync per key held OK for most of a second.
            ReplaceCount replaced(env.settingsPath());
            QVERIFY(replaced.isValid());
            // Calls the OK handler directly, not through the button, and the dialog must close on
            // success.
            inside(Formunits).BitBtn1Click();
            QCOMPARE(replaced.take(), 1);
            QVERIFY(!Formunits->isVisible());
            QVERIFY(env.errors.messages.isEmpty());
            const QByteArray after = env.settingsBytes();
            // Diagnostic only: logs each differing line (1-based) among the lines both files
            // share, before the byte comparison below fails.
            if (after != golden) {
                const QList<QByteArray> a = after.split('\n');
                const QList<QByteArray> g = golden.split('\n');
                for (int i = 0; i < std::min(a.size(), g.size()); ++i)
                    if (a[i] != g[i])
                        qWarning("line %d: wrote '%s', expected '%s'", i + 1, a[i].trimmed().constData(),
                                 g[i].trimmed().constData());
            }
            // Equality is byte for byte, so key order, CRLF line ends and spacing must all survive
            // the save.
            QCOMPARE(after, golden);
        }
    }

    void emptyValuesAndClampsOnLoading()
    {
        ViewerTestEnv env;
        // Out-of-range, blank and unusual values: tray icon 30, a sealevel of a single blank, and
        // Beaufort wind.
        env.writeSettings("[New units]\r\ntray icon size=30\r\nsealevel= \r\nwind=bft\r\n"
                          "[Temp guage max]\r\nuser value use=yes\r\n");
        Tmainform *w = env.start();
        Ui::TFormunits *u = Formunits->ui;
        // 30 is outside the tray-icon spin's range and comes back as 20.
        QCOMPARE(u->SpinEdittrayicon->value(), 20);
        QCOMPARE(seaLevelFeet, 0);
        // Use ticked without a value: the bound is the spin edit's value when the box was ticked.
        QVERIFY(u->CheckBoxtempgaugemax->isChecked());
        QCOMPARE(w->ui->temperaturedial->valueTo(), 0.0);
        // Beaufort: every loading and every OK put the wind dials' top at 12.
        QCOMPARE(w->ui->gustdial->valueTo(), 12.0);
        // The gust dial's top is changed by hand twice, to show that both a showing and an OK put
        // it back to 12.
        w->ui->gustdial->setValueTo(50);
        Formunits->show();
        QCOMPARE(w->ui->gustdial->valueTo(), 12.0);
        w->ui->gustdial->setValueTo(50);
        inside(Formunits).BitBtn1Click();
        QCOMPARE(w->ui->gustdial->valueTo(), 12.0);
        // A blank written by OK reads back empty, and so gives 0 feet.
        QCOMPARE(IniFile(env.settingsPath()).readString("New units", "sealevel"), QString());
    }

    // Cancel must leave the file bytes unchanged, while the controls keep the user's edits until
    // the next showing.
    void cancelWritesNothingAndTheNextShowingReloads()
    {
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\nwind=kts\r\n");
        env.start();
        const QByteArray before = env.settingsBytes();
        Formunits->show();
        Formunits->ui->windinmph->setChecked(true);
        Formunits->ui->sealevel->setText("300");
        inside(Formunits).BitBtn2Click();
        QVERIFY(!Formunits->isVisible());
        QCOMPARE(env.settingsBytes(), before);
        // The main window reads the controls, so mph holds until the next showing.
        QVERIFY(Formunits->ui->windinmph->isChecked());
        // The typed sea level has already reached seaLevelFeet, and Cancel does not restore the
        // old value.
        QCOMPARE(seaLevelFeet, 300);
        Formunits->show();
        // Showing the window again reloads the stored knots setting.
        QVERIFY(Formunits->ui->windinkts->isChecked());
    }

    // OK's temperature range step: a Celsius graph top of 35 is moved to 40, and Label4 is
    // rewritten only when the step changes something.
    void temperatureRangesOnOk_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<double>("scaleTop");
        QTest::addColumn<QString>("label4");
        QTest::newRow("celsius, graph high 35: OK finds 35 and sets 40")
            << QByteArray("[New units]\r\ngraph temp high=35\r\n") << 40.0 << "Temperature (\u00B0C)";
        // The scale already stands at 40, so OK leaves Label4 with its text from the start,
        // "Temperature ".
        QTest::newRow("celsius with the scale at 40 already: nothing changes")
            << QByteArray("[New units]\r\ngraph temp high=40\r\n") << 40.0 << "Temperature ";
        QTest::newRow("fahrenheit") << QByteArray("[New units]\r\ntemp=faren\r\n") << 120.0
                                    << "Temperature (\u00B0F)";
    }
    void temperatureRangesOnOk()
    {
        QFETCH(QByteArray, settings);
        QFETCH(double, scaleTop);
        QFETCH(QString, label4);
        ViewerTestEnv env;
        env.writeSettings(settings);
        Tmainform *w = env.start();
        // OK runs without a showing first, so it acts on what the start loaded.
        inside(Formunits).BitBtn1Click();
        QCOMPARE(w->ui->tempscale->valueTo(), scaleTop);
        QCOMPARE(w->ui->trend->valueTo(1), scaleTop);
        QCOMPARE(w->ui->Label4->text(), label4);
    }

    // Units changed while running: after OK every dial, caption, read-out and
    // trend of a changed quantity is in the new unit, its markers start
    // afresh, and the quantities that did not change are left as they were.
    void unitChangeWhileLive_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QStringList>("steps"); // each: the buttons ticked, then OK
        QTest::addColumn<double>("liveTemp");
        QTest::addColumn<UnitLayout>("after");

        // Stored graph ranges equal to the unit's span, so OK's own range
        // steps have nothing to move and the rows show the unit change alone.
        const QByteArray metric = "[New units]\r\nwind=kmh\r\ntemp=celsius\r\nbaro=hpa\r\nrain=mm\r\n"
                                  "graph temp high=40\r\ngraph temp low=-20\r\n";
        const QByteArray imperial = "[New units]\r\nwind=mph\r\ntemp=faren\r\nbaro=inches\r\nrain=inches\r\n"
                                    "graph temp high=120\r\ngraph temp low=-40\r\n";
        const QString degC = QStringLiteral("\u00B0C");
        const QString degF = QStringLiteral("\u00B0F");
        // Expected layout for metric units at 25 °C: heat index 15..50, thermometers -20..35,
        // barometer 970..1040 hPa, and a km/h wind top of 100.
        const UnitLayout warmMetric{15,  50,  degC, "Heat index", -20, 35, -20, 35, -20, 35, degC, -20, 40,
                                    970, 1040, "Barometer", "1013.2 hPa", 100, "Windspeed (kmh)/direction",
                                    "18.5 kmh"};
        // Wind in mph: 18.5 km/h ÷ 1.609 is about 11.5 mph, and the top becomes 50.
        UnitLayout mph = warmMetric;
        mph.windTop = 50;
        mph.windCaption = "Windspeed (mph)/direction";
        mph.windText = "11.5 mph";
        // Temperature in Fahrenheit: heat dial 60..120, thermometers -10..90, trend -40..120. Wind
        // and barometer stay metric.
        UnitLayout faren = warmMetric;
        faren.heatFrom = 60;
        faren.heatTo = 120;
        faren.heatUnit = faren.thermoUnit = degF;
        faren.tempFrom = faren.indoorFrom = faren.dewFrom = -10;
        faren.tempTo = faren.indoorTo = faren.dewTo = 90;
        faren.trendFrom = -40;
        faren.trendTo = 120;
        // Starts imperial and switches only the temperature. Wind stays in mph and the barometer
        // in inches, and at 10 °C the heat dial becomes Windchill over -50..17.
        UnitLayout coolMetric = warmMetric;
        coolMetric.heatFrom = -50;
        coolMetric.heatTo = 17;
        coolMetric.heatLabel = "Windchill";
        coolMetric.windTop = 50;
        coolMetric.windCaption = "Windspeed (mph)/direction";
        coolMetric.windText = "11.5 mph";
        // The barometer dial spans tenths of an inch: 286..307 is 28.6..30.7 in, and 1013.2 hPa
        // reads as 29.920 in.
        coolMetric.baroFrom = 286;
        coolMetric.baroTo = 307;
        coolMetric.baroCaption = "Barometer (in. *10)";
        coolMetric.baroText = "29.920 in.";
        UnitLayout inches = warmMetric;
        inches.baroFrom = 286;
        inches.baroTo = 307;
        inches.baroCaption = "Barometer (in. *10)";
        inches.baroText = "29.920 in.";
        UnitLayout userEnds = faren;
        userEnds.indoorFrom = 41; // the ticked Use boxes' ends, 5 and 45 °C in °F
        userEnds.tempTo = 113;
        userEnds.trendTo = 113;   // the outdoor limit holds the trend's end too

        QTest::newRow("km/h -> mph") << metric << QStringList{"windinmph"} << 25.0 << mph;
        // Same as metric, but stored in mph, so the km/h click returns the window to warmMetric.
        QTest::newRow("mph -> km/h") << QByteArray(metric).replace("wind=kmh", "wind=mph")
                                     << QStringList{"windinkmh"} << 25.0 << warmMetric;
        QTest::newRow("C -> F, heat index") << metric << QStringList{"tempinfaren"} << 25.0 << faren;
        QTest::newRow("F -> C, windchill") << imperial << QStringList{"tempincelsius"} << 10.0 << coolMetric;
        QTest::newRow("hPa -> inches") << metric << QStringList{"baroininches"} << 25.0 << inches;
        QTest::newRow("inches -> hPa") << QByteArray(metric).replace("baro=hpa", "baro=inches")
                                       << QStringList{"baroinhpa"} << 25.0 << warmMetric;
        // Two OK rounds that end in the starting units. The layout must match warmMetric again,
        // while every marker still starts afresh.
        QTest::newRow("metric -> imperial -> metric")
            << metric
            << QStringList{"windinmph tempinfaren baroininches rainininches",
                           "windinkmh tempincelsius baroinhpa raininmm"}
            << 25.0 << warmMetric;
        QTest::newRow("C -> F converts the ends of ticked Use boxes")
            << metric + "[Indoor guage min]\r\nuser value=5\r\nuser value use=yes\r\n"
                        "[Temp guage max]\r\nuser value=45\r\nuser value use=yes\r\n"
            << QStringList{"tempinfaren"} << 25.0 << userEnds;
    }
    // Feeds a record and eight timer ticks in the starting units, applies the steps, ticks once
    // more, then compares the layout, the read-outs and the markers.
    void unitChangeWhileLive()
    {
        QFETCH(QByteArray, start);
        QFETCH(QStringList, steps);
        QFETCH(double, liveTemp);
        QFETCH(UnitLayout, after);
        ViewerTestEnv env;
        env.writeSettings(start);
        Tmainform *w = env.start();
        Ui::Tmainform *m = w->ui;
        // Live values set before the record so that the derived read-outs (heat index, windchill)
        // have fixed inputs.
        inside(w).live.liveGustSpeed = 10;
        inside(w).live.liveAverageSpeed = 8;
        inside(w).live.liveDirection = 90;
        inside(w).live.liveHumidity = 60;
        inside(w).live.livePressure = 1013.2;
        inside(w).live.liveRainDay = 1.2;
        inside(w).live.liveIndoorTemp = 21;
        inside(w).live.liveIndoorHumidity = 45;
        // A record has come, and the markers and trends hold a few old-unit values.
        inside(w).update(QStringLiteral("12345 8 10 90 %1 60 1013.2 1.2 0 0 0 0 21 45").arg(liveTemp));
        // Eight ticks from i = 7 down to 0 ramp temperature, pressure and gust, so that min and
        // max markers differ and the trends gain samples. The last tick leaves temperature at
        // liveTemp, pressure at 1013.2 and gust at 10.
        for (int i = 7; i >= 0; --i) {
            inside(w).live.liveTemp = liveTemp - i;
            inside(w).live.livePressure = 1013.2 - i;
            inside(w).live.liveGustSpeed = 10 + i;
            inside(w).Timer1Timer();
        }
        const int samplesBefore = m->trend->sampleCount(1);
        const int windSamplesBefore = m->trend2->sampleCount(2);
        const UnitLayout before = currentLayout(w);

        // Every round shows the window first, so it starts from the values just saved, as a user
        // would.
        for (const QString &step : steps) {
            Formunits->show();
            for (const QString &name : step.split(' ')) {
                auto *button = Formunits->findChild<QRadioButton *>(name);
                QVERIFY2(button, qPrintable(name));
                button->click();
            }
            Formunits->ui->BitBtn1->click();
            QVERIFY(!Formunits->isVisible());
        }
        // One tick after the last OK, so that the read-outs are redrawn in the new units.
        inside(w).Timer1Timer();
        QVERIFY(env.errors.messages.isEmpty());

        const UnitLayout now = currentLayout(w);
        QCOMPARE(now.heatUnit, after.heatUnit);
        QCOMPARE(now.heatLabel, after.heatLabel);
        QCOMPARE(now.heatFrom, after.heatFrom);
        QCOMPARE(now.heatTo, after.heatTo);
        QCOMPARE(now.thermoUnit, after.thermoUnit);
        QCOMPARE(now.tempFrom, after.tempFrom);
        QCOMPARE(now.tempTo, after.tempTo);
        QCOMPARE(now.indoorFrom, after.indoorFrom);
        QCOMPARE(now.indoorTo, after.indoorTo);
        QCOMPARE(now.dewFrom, after.dewFrom);
        QCOMPARE(now.dewTo, after.dewTo);
        QCOMPARE(now.trendFrom, after.trendFrom);
        QCOMPARE(now.trendTo, after.trendTo);
        QCOMPARE(now.baroFrom, after.baroFrom);
        QCOMPARE(now.baroTo, after.baroTo);
        QCOMPARE(now.baroCaption, after.baroCaption);
        QCOMPARE(now.baroText, after.baroText);
        QCOMPARE(now.windTop, after.windTop);
        QCOMPARE(now.windCaption, after.windCaption);
        QCOMPARE(now.windText, after.windText);

        // Read-outs in the unit their dial names, on its scale.
        const bool faren = after.thermoUnit.endsWith('F');
        // Celsius to Fahrenheit for the expected read-outs: 25 gives 25×1.8+32 = 77, and the
        // indoor 21 gives 69.8.
        auto inUnit = [&](double c) { return faren ? c * 1.8 + 32 : c; };
        QCOMPARE(m->temperaturedial->value(), inUnit(liveTemp));
        QCOMPARE(m->indoortempdial->value(), inUnit(21));
        QCOMPARE(m->trend->value(1), inUnit(liveTemp));
        QCOMPARE(m->trend->valueUnit(1), after.thermoUnit);
        const double hf = heatIndexF(liveTemp, 60);
        const double wc = windchillC(liveTemp, 8);
        // The heat dial follows its caption. The heat index is computed in °F and divided back for
        // Celsius; windchill is computed in °C and converted for Fahrenheit.
        const double heat = after.heatLabel == "Heat index" ? (faren ? hf : (hf - 32) / 1.8) : inUnit(wc);
        QVERIFY(qAbs(m->heatindexdial->value() - heat) < 1e-9);
        // (The thermometers' ends may be the user's own, which a value may pass.)
        for (Gauge *g : std::initializer_list<Gauge *>{m->heatindexdial, m->barometerdial, m->gustdial, m->averagedial})
            QVERIFY2(g->value() >= g->valueFrom() && g->value() <= g->valueTo(), qPrintable(g->objectName()));

        // A changed quantity starts its markers and its trend line afresh.
        if (now.thermoUnit != before.thermoUnit || steps.size() > 1) {
            QCOMPARE(m->temperaturedial->minMarker(), m->temperaturedial->value());
            QCOMPARE(m->temperaturedial->maxMarker(), m->temperaturedial->value());
            QCOMPARE(m->heatindexdial->maxMarker(), m->heatindexdial->value());
            // A reset trend keeps fewer samples than the eight or more that came before.
            QVERIFY(m->trend->sampleCount(1) < samplesBefore);
        } else {
            // Unchanged temperature: the tick after OK adds a sample, and the ramp's spread
            // survives in the markers.
            QVERIFY(m->trend->sampleCount(1) > samplesBefore);
            QVERIFY(m->temperaturedial->minMarker() < m->temperaturedial->maxMarker());
        }
        // The barometer unit is told apart by whether the read-out ends in "in.".
        if (now.baroText.endsWith("in.") != before.baroText.endsWith("in.") || steps.size() > 1) {
            QCOMPARE(m->barometerdial->minMarker(), m->barometerdial->value());
            QCOMPARE(m->barometerdial->maxMarker(), m->barometerdial->value());
        }
        // The last three characters tell the wind units apart, such as "kmh" against "mph".
        if (now.windText.right(3) != before.windText.right(3) || steps.size() > 1) {
            QCOMPARE(m->gustdial->maxMarker(), m->gustdial->value());
            QCOMPARE(m->averagedial->minMarker(), m->averagedial->value());
            QVERIFY(m->trend2->sampleCount(2) < windSamplesBefore);
        }
    }

    // With Fahrenheit from the start and no stored graph range, the
    // temperature trend and its scale span Fahrenheit figures.
    void fahrenheitStartGivesTheTrendItsSpan()
    {
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\ntemp=faren\r\n");
        Tmainform *w = env.start();
        // No stored graph range: both the trend and the scale take the Fahrenheit default span of
        // -40..120.
        QCOMPARE(w->ui->trend->valueFrom(1), -40.0);
        QCOMPARE(w->ui->trend->valueTo(1), 120.0);
        QCOMPARE(w->ui->tempscale->valueFrom(), -40.0);
        QCOMPARE(w->ui->tempscale->valueTo(), 120.0);
    }

    // With bookmarkChosen set, a showing keeps the address already in Editurl instead of loading
    // the stored one, and OK saves that address.
    void bookmarkChosenKeepsTheAddress()
    {
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\ninternet url=http://127.0.0.1/a.txt\r\n");
        env.start();
        bookmarkChosen = true;
        Formunits->ui->Editurl->setText("http://127.0.0.1/bookmark.txt");
        Formunits->show();
        QCOMPARE(Formunits->ui->Editurl->text(), QStringLiteral("http://127.0.0.1/bookmark.txt"));
        inside(Formunits).BitBtn1Click();
        QCOMPARE(IniFile(env.settingsPath()).readString("New units", "internet url"),
                 QStringLiteral("http://127.0.0.1/bookmark.txt"));
    }

    // A click into the address box holds the downloads while the address is
    // edited; once OK closes the window, the next tick fetches again.
    void okLetsThePausedDownloadRunAgain()
    {
        ViewerTestEnv env;
        HttpFixture server;
        // Forty zero fields make a record the download accepts; field 32 carries the station name
        // checked at the end.
        QList<QByteArray> fields(40, "0");
        fields[0] = "12345";
        fields[32] = "fetched";
        server.body = fields.join(' ');
        Tmainform *w = env.start();
        Formunits->show();
        Formunits->ui->Editurl->setText(server.url());
        Formunits->ui->CheckBoxinternet->setChecked(true);
        // The click into the address box sets the pause, so the next tick starts no request and
        // the server counts none.
        QTest::mouseClick(Formunits->ui->Editurl, Qt::LeftButton);
        inside(w).Timer1Timer();
        QVERIFY(!inside(w).httpgetfile->isBusy());
        QCOMPARE(server.requests, 0);

        Formunits->ui->BitBtn1->click();
        // The spy is made before the tick, so that a quick finished signal is not missed.
        QSignalSpy done(inside(w).httpgetfile, &HttpClient::finished);
        inside(w).Timer1Timer();
        QVERIFY(done.wait(5000));
        QCOMPARE(server.requests, 1);
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("fetched"));
    }

    // A settings file that refuses the save: nothing of it reaches the main
    // window or the download pause, and the window stays open with the
    // message, whether the file refuses the first key or the write of them all.
    void refusedWriteEndsSavingAndKeepsTheWindowOpen_data()
    {
        QTest::addColumn<bool>("folderInPlace");
        QTest::addColumn<QString>("reason"); // after "Unable to write to <file>: "
        QTest::newRow("a folder where the file should be") << true << "is a folder";
        // The second row keeps the file readable but close to the size bound, so the write of OK's
        // keys is what fails.
        QTest::newRow("a file the new keys would take past its bound")
            << false << "the settings would be larger than 1024 KiB";
    }
    void refusedWriteEndsSavingAndKeepsTheWindowOpen()
    {
        QFETCH(bool, folderInPlace);
        QFETCH(QString, reason);
        ViewerTestEnv env;
        if (!folderInPlace) {
            // Readable, but with OK's keys past the size a settings file may have.
            QByteArray padding = "[padding]\r\n";
            // Each padding line is about 75 bytes. The loop stops as soon as the file reaches
            // maxFileBytes − 200, so the result stays under the bound while OK's keys push it
            // past.
            while (padding.size() < IniFile::maxFileBytes - 200)
                padding += "k" + QByteArray::number(padding.size()) + "=" + QByteArray(60, 'x') + "\r\n";
            env.writeSettings(padding);
        }
        Tmainform *w = env.start();
        // The folder is made after the start, so loading saw no file, and the save then meets a
        // folder at the file's path.
        if (folderInPlace)
            QVERIFY(QDir().mkpath(env.settingsPath()));
        const QByteArray before = env.settingsBytes();
        Ui::Tmainform *m = w->ui;
        Ui::TFormunits *u = Formunits->ui;
        Formunits->show();
        // A unit lays the dials out at once; OK's own steps come after.
        u->windinmph->setChecked(true);
        // Read after the unit click, which lays out the main window at once; a failed OK must
        // leave these values as they are.
        const QString label21 = m->Label21->text();
        const double windTop = m->trend2->valueTo(2);
        u->CheckBoxshowcounts->setChecked(true);
        u->CheckBoxcloud->setChecked(true);
        u->SpinEditwindhigh->setValue(70);
        u->editbookmarkname1->setText(QStringLiteral("Hilltop"));
        // Pause set by hand; a refused save must keep it set instead of letting downloads run
        // again.
        httpPaused = true;
        u->BitBtn1->click();

        // On failure the window stays open and exactly one message names the file and the reason.
        QVERIFY(Formunits->isVisible());
        QCOMPARE(env.errors.messages, QStringList{QStringLiteral("Unable to write to %1: %2").arg(env.settingsPath(), reason)});
        QCOMPARE(env.settingsBytes(), before);
        QCOMPARE(m->Label21->text(), label21);
        QVERIFY(!m->Labellightning->isVisibleTo(w));
        QCOMPARE(m->cloudheight->valueUnit(), QStringLiteral("ft"));
        QCOMPARE(m->trend2->valueTo(2), windTop);
        QCOMPARE(m->Button2->text(), QStringLiteral("Bookmark #1"));
        QVERIFY(httpPaused);
    }

    // The time-line box acts on both trends as soon as it is toggled, with no OK. Unticking it
    // clears the time line but leaves trend2's grid.
    void timeLineBoxSetsBothTrends()
    {
        ViewerTestEnv env;
        Tmainform *w = env.start();
        Formunits->ui->CheckBoxtime->setChecked(true);
        QVERIFY(w->ui->trend->options() & MiniTrend::TimeLine);
        QVERIFY(w->ui->trend2->options() & MiniTrend::TimeLine);
        Formunits->ui->CheckBoxtime->setChecked(false);
        QVERIFY(!(w->ui->trend2->options() & MiniTrend::TimeLine));
        QVERIFY(w->ui->trend2->options() & MiniTrend::Grid);
    }
};

// Creates the application object that the widgets need and runs each private slot as a test, with
// init before each one.
QTEST_MAIN(TestFormunits)
#include "tst_formunits.moc"
