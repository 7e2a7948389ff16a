/*
 * Tests of the viewer's main window from start-up to close. Each test writes settings text through
 * ViewerTestEnv, calls env.start() to build and show the window, then checks it through the
 * inside() accessors, the settings window Formunits and globals such as programFolder,
 * customFolder, viewerIni, screenIni and seaLevelFeet. Errors go to env.errors.messages instead of
 * a box unless a test swaps the handler, so a test can count them. The checks cover where the
 * settings files live, what the first and later showings do to the listener and the settings
 * window, hiding at start, defaults, bad or out-of-range values, a port that cannot be opened, and
 * the order of shutdown.
 */
#include "unitsaccess.h"
#include "platform/apperror.h"
#include "platform/multicastreceiver.h"
#include "platform/trayicon.h"
#include "platform/windowactions.h"
#include "shared/settingsrules.h"
#include "ui_formunits.h"
#include "ui_mainform.h"
#include "viewertestenv.h"

#include <QAction>
#include <QScopeGuard>
#include <QTimer>
#include <QUdpSocket>

class TestMainform : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before every test function, so every test passes this guard first,
    // including those that never open a socket.
    void init() { REQUIRE_ISOLATED_NETWORK(); }

    void settingsLocationRule_data()
    {
        // true writes the marker file beside the program before start; false leaves the program
        // folder bare.
        QTest::addColumn<bool>("marker");
        QTest::newRow("beside the program with localsettings.txt") << true;
        QTest::newRow("config folder without it") << false;
    }
    void settingsLocationRule()
    {
        QFETCH(bool, marker);
        ViewerTestEnv env;
        const QString prog = env.program.path() + "/";
        // The marker must exist before env.start(), because the folder is chosen while the window
        // starts.
        if (marker) {
            QFile m(prog + "localsettings.txt");
            QVERIFY(m.open(QIODevice::WriteOnly));
            m.write("do not delete\r\n");
        }
        // With the marker, both ini files sit in the program folder itself; without it, they go in
        // a subfolder of the test's config folder.
        const QString where = marker ? prog : env.config.path() + "/skyglass/";
        Tmainform *w = env.start();
        // programFolder keeps its trailing slash, so it compares equal to prog.
        QCOMPARE(programFolder, prog);
        QCOMPARE(viewerIni->fileName(), where + "crvviewer.ini");
        QCOMPARE(screenIni->fileName(), where + "crvscreen.ini");
        // Reads and writes go there.
        viewerIni->writeString("New units", "wind", "mph");
        // A write after start must create the file in that same folder, and the existence check
        // proves it for both rows.
        QVERIFY(QFile::exists(where + "crvviewer.ini"));
        Q_UNUSED(w);
    }

    void customFolderChain_data()
    {
        // custom and record are the stored [customfile] and [clientrawfile] locations; expected is
        // the folder customFolder should end up with, where "<program>" means programFolder.
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("expected");
        QTest::newRow("stored folder wins") << "/srv/tags/" << "C:\\data\\clientraw.txt" << "/srv/tags/";
        // The record file's own separator is kept: a backslash path gives "C:\data\" on any host,
        // and a slash path gives "/home/wx/live/".
        QTest::newRow("folder of a Windows record file") << "" << "C:\\data\\clientraw.txt" << "C:\\data\\";
        QTest::newRow("folder of a local record file") << "" << "/home/wx/live/clientraw.txt" << "/home/wx/live/";
        // With nothing stored anywhere, the chain ends at the program folder.
        QTest::newRow("both empty: program folder") << "" << "" << "<program>";
    }
    void customFolderChain()
    {
        QFETCH(QString, custom);
        QFETCH(QString, record);
        QFETCH(QString, expected);
        ViewerTestEnv env;
        // An empty string in a row leaves the key present but with no value, which must count as
        // not set.
        env.writeSettings(QStringLiteral("[customfile]\r\nlocation=%1\r\n[clientrawfile]\r\nlocation=%2\r\n")
                              .arg(custom, record)
                              .toLatin1());
        env.start();
        // programFolder is only known after start, so the placeholder is resolved here.
        QCOMPARE(customFolder, expected == "<program>" ? programFolder : expected);
    }

    // The first showing creates the settings window and applies the stored colours once. A later
    // showing reloads the listener's port and group from the ini, but neither recreates the window
    // nor repaints the colours.
    void firstShowingCreatesAndAppliesOnceLaterShowingsRestartTheListener()
    {
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\nserver=239.1.2.3\r\nport=45111\r\n"
                          "[Weather dials colour]\r\nnumbers=255\r\n");
        Tmainform *w = env.start();
        QVERIFY(inside(w).settingsWindowCreated);
        QVERIFY(Formunits);
        QVERIFY(!Formunits->isVisible());
        TFormunits *first = Formunits;
        // The stored numbers colour 255 reaches Label3's text as pure red at the first showing.
        QCOMPARE(w->ui->Label3->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(inside(w).client->isActive());
        QCOMPARE(inside(w).client->multicastGroup(), QStringLiteral("239.1.2.3"));
        QCOMPARE(inside(w).client->localPort(), 45111);
        QCOMPARE(Formunits->ui->serveredit->text(), QStringLiteral("239.1.2.3"));
        QVERIFY(inside(w).mainWindowShown);

        // Hiding clears mainWindowShown, so the following show counts as a new showing.
        w->hide();
        QVERIFY(!inside(w).mainWindowShown);
        // The ini is changed behind the window (a new port, an empty server and another numbers
        // colour) to see which of them the next showing picks up.
        viewerIni->writeString("New units", "port", "45222");
        viewerIni->writeString("New units", "server", "");
        viewerIni->writeString("Weather dials colour", "numbers", "16711680");
        w->show();
        // The pointer is the same: the settings window is made once per run, not once per showing.
        QCOMPARE(Formunits, first);
        // The label is still red although the stored colour changed, because colours are applied
        // only at the first showing.
        QCOMPARE(w->ui->Label3->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(inside(w).client->isActive());
        QCOMPARE(inside(w).client->localPort(), 45222);
        QCOMPARE(inside(w).client->remotePort(), 45222);
        // The empty server falls back to the default multicast group, and both the local and the
        // remote port take the new 45222.
        QCOMPARE(inside(w).client->multicastGroup(), QStringLiteral("231.31.31.31"));
        // The settings window's fields are reloaded along with the listener.
        QCOMPARE(Formunits->ui->portedit->text(), QStringLiteral("45222"));
        QVERIFY(env.errors.messages.isEmpty());
    }

    void internetTickedKeepsTheListenerOff()
    {
        ViewerTestEnv env;
        // "use http?=yes" selects downloading, so no showing may start the UDP listener; the
        // stored port is given only to show that it is ignored.
        env.writeSettings("[New units]\r\nuse http?=yes\r\nport=45333\r\n");
        Tmainform *w = env.start();
        QVERIFY(!inside(w).client->isActive());
        w->hide();
        w->show();
        QVERIFY(!inside(w).client->isActive());
    }

    void startHidden_data()
    {
        // stored is the raw "start hide" text; hides says whether the start-up hide timer should
        // run.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("hides");
        QTest::newRow("yes") << "yes" << true;
        // The comparison is case-sensitive: only the exact "yes" hides.
        QTest::newRow("Yes is not yes") << "Yes" << false;
        QTest::newRow("empty") << "" << false;
    }
    void startHidden()
    {
        QFETCH(QString, stored);
        QFETCH(bool, hides);
        ViewerTestEnv env;
        env.writeSettings(QStringLiteral("[clientrawfile]\r\nstart hide=%1\r\n").arg(stored).toLatin1());
        Tmainform *w = env.start();
        QCOMPARE(inside(w).hidetimer->isActive(), hides);
        if (!hides)
            return;
        // Calling the slot directly stands in for the timer firing, so the test does not wait.
        inside(w).hidetimerTimer();
        QVERIFY(inside(w).startHideDone);
        QVERIFY(!inside(w).hidetimer->isActive());
        // Restored: the rule enables the timer again, but hides at most once per run.
        w->hide();
        w->setWindowState(Qt::WindowNoState);
        w->show();
        // The showing re-arms the timer as the rule says, but startHideDone makes its next firing
        // do nothing, so the window stays up and not minimised.
        QVERIFY(inside(w).hidetimer->isActive());
        inside(w).hidetimerTimer();
        QVERIFY(w->isVisible());
        QVERIFY(!(w->windowState() & Qt::WindowMinimized));
    }

    // Always on top changes the window's flags, which makes Qt hide and show
    // it again: that is no showing, so the listener keeps a bookmark's port
    // and the settings window keeps what the user typed.
    void alwaysOnTopIsNoShowing_data()
    {
        // settingsOpen says whether the settings window is open, with unsaved typing, while the
        // flag flips.
        QTest::addColumn<bool>("settingsOpen");
        QTest::newRow("settings window closed") << false;
        QTest::newRow("settings window open") << true;
    }
    void alwaysOnTopIsNoShowing()
    {
        QFETCH(bool, settingsOpen);
        ViewerTestEnv env;
        // The stored port and bookmark 1's port differ, so the test can tell which one the
        // listener holds.
        env.writeSettings("[New units]\r\nport=44440\r\nbookmark port 1=45000\r\n");
        Tmainform *w = env.start();
        // Button2 carries "Bookmark #1" (see emptySettingsGiveTheDefaults), so this click moves
        // the listener to 45000 before the flag is toggled.
        w->ui->Button2->click();
        QCOMPARE(inside(w).client->localPort(), 45000);
        if (settingsOpen) {
            // The one-shot hide of the settings window after start must not
            // fire in the middle on a slow machine.
            inside(w).Timer2->stop();
            Formunits->show();
            Formunits->ui->Editurl2->setText("http://127.0.0.1/typed.txt");
            Formunits->ui->portedit->setText("45111");
        }
        QAction *top = inside(w).windowActions->alwaysOnTop();
        // Each state is set, then processEvents lets Qt finish the hide and show that a flag
        // change brings. After both on and off, the window, the listener's port and the typed
        // fields must be as before.
        for (bool on : {true, false}) {
            top->setChecked(on);
            QCoreApplication::processEvents();
            QCOMPARE(bool(w->windowFlags() & Qt::WindowStaysOnTopHint), on);
            QVERIFY(w->isVisible());
            QVERIFY(inside(w).mainWindowShown);
            QVERIFY(inside(w).client->isActive());
            QCOMPARE(inside(w).client->localPort(), 45000);
            // The settings window must neither open nor close as a side effect.
            QCOMPARE(Formunits->isVisible(), settingsOpen);
            if (settingsOpen) {
                QCOMPARE(Formunits->ui->Editurl2->text(), QStringLiteral("http://127.0.0.1/typed.txt"));
                QCOMPARE(Formunits->ui->portedit->text(), QStringLiteral("45111"));
            }
        }
        // A real showing still restarts the listener on the stored port.
        w->hide();
        w->show();
        // A real hide and show drops the bookmark's port and goes back to the stored 44440.
        QCOMPARE(inside(w).client->localPort(), 44440);
        QVERIFY(env.errors.messages.isEmpty());
    }

    void emptySettingsGiveTheDefaults()
    {
        ViewerTestEnv env;
        // The settings file is empty rather than missing, so every key falls to its default.
        env.writeSettings("");
        Tmainform *w = env.start();
        Ui::TFormunits *u = Formunits->ui;
        QVERIFY(u->windinkts->isChecked());
        QVERIFY(u->tempincelsius->isChecked());
        QVERIFY(u->raininmm->isChecked());
        QVERIFY(u->baroinhpa->isChecked());
        // All five bookmark ports default to 333, the same as the default multicast port checked
        // below.
        for (QSpinBox *s : {u->SpinEditport1, u->SpinEditport2, u->SpinEditport3, u->SpinEditport4, u->SpinEditport5})
            QCOMPARE(s->value(), 333);
        QCOMPARE(u->SpinEdittrayicon->value(), 7);
        QCOMPARE(u->SpinEditgraphtime->value(), 10);
        QCOMPARE(u->SpinEditproxyport->value(), 80);
        QCOMPARE(u->SpinEdittemphigh->value(), 30);
        QCOMPARE(u->SpinEdittemplow->value(), 0);
        QCOMPARE(u->Editurl->text(), QString());
        QCOMPARE(u->editbookmarkname1->text(), QString());
        QCOMPARE(u->Labelclientrawlocation->text(), QString());
        QCOMPARE(w->ui->Button2->text(), QStringLiteral("Bookmark #1"));
        QCOMPARE(w->ui->Button6->text(), QStringLiteral("Bookmark #5"));
        QCOMPARE(seaLevelFeet, 0);
        // isVisibleTo(w) asks whether the label would show together with w, so the check holds
        // whatever the window's own state.
        QVERIFY(!w->ui->Labellightning->isVisibleTo(w));
        QVERIFY(!(w->ui->trend->options() & MiniTrend::TimeLine));
        QCOMPARE(inside(w).client->multicastGroup(), QStringLiteral("231.31.31.31"));
        QCOMPARE(inside(w).client->localPort(), 333);
        QVERIFY(inside(w).client->isActive());
        QCOMPARE(u->portedit->text(), QStringLiteral("333"));
        // The colour defaults are a black background, green numbers and white headings.
        QCOMPARE(w->ColorDialogbackground.color, QColor(Qt::black));
        QCOMPARE(w->ColorDialognumbers.color, QColor(0, 255, 0));
        QCOMPARE(w->ColorDialogheadings.color, QColor(255, 255, 255));
        QCOMPARE(w->ui->gustdial->valueUnit(), QStringLiteral("Current"));
        QCOMPARE(w->ui->averagedial->valueUnit(), QStringLiteral("Average"));
        // The title's waiting text names the group and port the listener actually uses.
        QCOMPARE(w->windowTitle(), QStringLiteral("Skyglass vers 9.4 Waiting for data from 231.31.31.31:333"));
        QVERIFY(env.errors.messages.isEmpty());
    }

    // A port the listener cannot open: in place of waiting for data that
    // cannot come, the title, the tray and the LED's tool tip say so and
    // where to change it, whether the port was stored, given on page
    // Multicast, or a bookmark's; once a port opens the waiting text is back.
    void portThatCannotBeOpenedIsNamedInTheTitle_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("where");
        QTest::newRow("stored port") << "stored" << "page Multicast";
        QTest::newRow("port given on page Multicast") << "ok" << "page Multicast";
        QTest::newRow("a bookmark's port") << "bookmark" << "page Bookmarks (bookmark 2)";
    }
    void portThatCannotBeOpenedIsNamedInTheTitle()
    {
        QFETCH(QString, how);
        QFETCH(QString, where);
        // Binding port 0 lets the system pick a free port; DontShareAddress holds it alone, so the
        // listener cannot open it while holder lives.
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
        const QByteArray busy = QByteArray::number(holder.localPort());
        ViewerTestEnv env;
        // In the "stored" row the busy port is the stored one. The other rows start on 45407,
        // which opens, and move to the busy port afterwards.
        env.writeSettings("[New units]\r\nport=" + (how == "stored" ? busy : QByteArray("45407")) + "\r\n");
        Tmainform *w = env.start();
        // "ok" types the busy port on the settings window and presses BitBtn1; "bookmark" gives
        // bookmark 2 the busy port and presses its button, Button3.
        if (how == "ok") {
            Formunits->show();
            Formunits->ui->portedit->setText(QString::fromLatin1(busy));
            Formunits->ui->BitBtn1->click();
        } else if (how == "bookmark") {
            Formunits->ui->SpinEditport2->setValue(busy.toInt());
            w->ui->Button3->click();
        }
        QVERIFY(!inside(w).client->isActive());
        const QString problem =
            QStringLiteral("UDP port %1 could not be opened: change it in Units/colour/setup, %2").arg(busy, where);
        // Over two ticks, Timer1Timer must keep the problem text in the title, the tray hint and
        // the LED's tool tip rather than replace it with a waiting text.
        for (int tick = 0; tick < 2; ++tick) {
            QCOMPARE(w->windowTitle(), "Skyglass vers 9.4 " + problem);
            QCOMPARE(inside(w).FormTrayIcon1->hint(), problem);
            QCOMPARE(w->ui->datainled->toolTip(), problem);
            inside(w).Timer1Timer();
        }
        // One message is given for the one failure, not one per tick, and it names the port.
        QCOMPARE(env.errors.messages.size(), 1);
        QVERIFY(env.errors.messages.first().contains(QString::fromLatin1(busy)));

        Formunits->show();
        // A free port entered the same way reopens the listener and brings back the waiting text
        // with the new port.
        Formunits->ui->portedit->setText(QStringLiteral("45408"));
        Formunits->ui->BitBtn1->click();
        QVERIFY(inside(w).client->isActive());
        QCOMPARE(w->windowTitle(), QStringLiteral("Skyglass vers 9.4 Waiting for data from 231.31.31.31:45408"));
        QCOMPARE(w->ui->datainled->toolTip(), QStringLiteral("Waiting for data from 231.31.31.31:45408"));
    }

    // The port error at start-up opens while the main window is still on
    // its way to the screen, with no window of ours under it: Return
    // answers it with no click, through whichever window has the keyboard.
    void startUpPortErrorTakesTheKeyboard()
    {
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\nport=" + QByteArray::number(holder.localPort()) + "\r\n");
        // Real message boxes are used for this test only; the scope guard puts the recording
        // handler back however the test ends.
        MessageBoxErrorHandler boxes;
        setErrorHandler(&boxes);
        const auto recordAgain = qScopeGuard([&env] { setErrorHandler(&env.errors); });
        bool seen = false;
        bool answered = false;
        // A zero timer fires only once an event loop runs. The test expects the first such loop to
        // be the error box's, during env.start(); anything else leaves seen false.
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            seen = true;
            // This closes the box even when a check below returns from the lambda early, so that
            // env.start() can come back.
            const auto closeAnyway = qScopeGuard([box] { box->close(); });
            // The main window is not active yet, so the keyboard must go to the box itself.
            QVERIFY(!env.window->isActiveWindow());
            // The test waits until the box's own window has the focus; Return must then close it
            // with no click.
            QTRY_VERIFY2(QGuiApplication::focusWindow() && QGuiApplication::focusWindow() == box->windowHandle(),
                         "the box does not have the keyboard");
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
            answered = !box->isVisible();
        });
        Tmainform *w = env.start();
        QVERIFY2(seen, "no box opened");
        QVERIFY2(answered, "Return left the box open");
        QVERIFY(w->isVisible());
        // The window still shows after the box, with the listener off.
        QVERIFY(!inside(w).client->isActive());
    }

    void unitRangesAtTheFirstShowing_data()
    {
        QTest::addColumn<QByteArray>("units");
        QTest::addColumn<double>("tempLow");
        QTest::addColumn<double>("tempHigh");
        QTest::addColumn<double>("heatLow");
        QTest::addColumn<double>("heatHigh");
        QTest::addColumn<double>("baroLow");
        QTest::addColumn<double>("baroHigh");
        QTest::addColumn<double>("gustHigh");
        QTest::addColumn<QString>("label21");
        // Each row gives the unit keys, the expected ranges of the three temperature dials, the
        // heat index, the barometer and the gust dial, and Label21's text. The gust top is 50 in
        // knots, 100 in km/h, 25 in m/s and 12 in Beaufort.
        QTest::newRow("celsius, hPa, knots") << QByteArray("temp=celsius\r\n") << -20.0 << 35.0 << 18.0 << 50.0
                                             << 970.0 << 1040.0 << 50.0 << "Direction/Windspeed";
        // Fahrenheit gives -10 to 90 and 68 to 140. The barometer in inches counts in tenths, so
        // 286 to 307 stands for 28.6 to 30.7 in.
        QTest::newRow("fahrenheit, inches, km/h")
            << QByteArray("temp=faren\r\nbaro=inches\r\nwind=kmh\r\n") << -10.0 << 90.0 << 68.0 << 140.0 << 286.0
            << 307.0 << 100.0 << "Direction/Windspeed (kmh)";
        // Only km/h and m/s add a unit to Label21; knots and Beaufort leave it bare.
        QTest::newRow("m/s") << QByteArray("wind=ms\r\n") << -20.0 << 35.0 << 18.0 << 50.0 << 970.0 << 1040.0
                             << 25.0 << "Direction/Windspeed (m/s)";
        QTest::newRow("Beaufort") << QByteArray("wind=bft\r\n") << -20.0 << 35.0 << 18.0 << 50.0 << 970.0
                                  << 1040.0 << 12.0 << "Direction/Windspeed";
    }
    void unitRangesAtTheFirstShowing()
    {
        QFETCH(QByteArray, units);
        QFETCH(double, tempLow);
        QFETCH(double, tempHigh);
        QFETCH(double, heatLow);
        QFETCH(double, heatHigh);
        QFETCH(double, baroLow);
        QFETCH(double, baroHigh);
        QFETCH(double, gustHigh);
        QFETCH(QString, label21);
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\n" + units);
        Tmainform *w = env.start();
        Ui::Tmainform *m = w->ui;
        // The three temperature dials share one range.
        for (Gauge *g : std::initializer_list<Gauge *>{m->temperaturedial, m->indoortempdial, m->dewpointdial}) {
            QCOMPARE(g->valueFrom(), tempLow);
            QCOMPARE(g->valueTo(), tempHigh);
        }
        QCOMPARE(m->heatindexdial->valueFrom(), heatLow);
        QCOMPARE(m->heatindexdial->valueTo(), heatHigh);
        QCOMPARE(m->barometerdial->valueFrom(), baroLow);
        QCOMPARE(m->barometerdial->valueTo(), baroHigh);
        QCOMPARE(m->gustdial->valueTo(), gustHigh);
        // The average dial's top follows the gust dial's.
        QCOMPARE(m->averagedial->valueTo(), gustHigh);
        QCOMPARE(m->Label21->text(), label21);
    }

    // Only the ticked user values replace their end: the temperature top becomes 110 and the dew
    // point bottom -30, while the other ends keep the Fahrenheit defaults of -10 and 90.
    void ticked_gauge_boxes_keep_their_ends()
    {
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\ntemp=faren\r\n"
                          "[Temp guage max]\r\nuser value=110\r\nuser value use=yes\r\n"
                          "[Dew guage min]\r\nuser value=-30\r\nuser value use=yes\r\n");
        Tmainform *w = env.start();
        QCOMPARE(w->ui->temperaturedial->valueTo(), 110.0);
        QCOMPARE(w->ui->temperaturedial->valueFrom(), -10.0);
        QCOMPARE(w->ui->dewpointdial->valueFrom(), -30.0);
        QCOMPARE(w->ui->dewpointdial->valueTo(), 90.0);
    }

    void malformedValuesDoNotStopTheLoading()
    {
        ViewerTestEnv env;
        // There are four bad integers among good keys (port, tray icon size, graph time and the
        // numbers colour); proxy port, wind, sealevel and headings are valid and come after a bad
        // one.
        env.writeSettings("[New units]\r\nport=3x3\r\ntray icon size=big\r\ngraph time=ten\r\n"
                          "proxy port=8080\r\nwind=mph\r\nsealevel=250\r\n"
                          "[Weather dials colour]\r\nnumbers=green\r\nheadings=255\r\n");
        Tmainform *w = env.start();
        Ui::TFormunits *u = Formunits->ui;
        // Bad keys take their defaults, later keys still load.
        QCOMPARE(u->SpinEdittrayicon->value(), 7);
        QCOMPARE(u->SpinEditgraphtime->value(), 10);
        QCOMPARE(u->SpinEditproxyport->value(), 8080);
        QVERIFY(u->windinmph->isChecked());
        QCOMPARE(seaLevelFeet, 250);
        // The bad colour keeps the default green, while headings=255 shows red in Label2.
        QCOMPARE(w->ColorDialognumbers.color, QColor(0, 255, 0));
        QCOMPARE(w->ui->Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // The listener still starts, on the default port.
        QVERIFY(inside(w).client->isActive());
        QCOMPARE(inside(w).client->localPort(), 333);

        // Each message is shown once, after the loading.
        QTRY_COMPARE(env.errors.messages.size(), 2);
        const QString all = env.errors.messages.join('\n');
        for (const char *text : {"'big' is not a valid integer value", "'ten' is not a valid integer value",
                                 "'3x3' is not a valid integer value", "'green' is not a valid integer value"})
            QVERIFY2(all.count(QLatin1String(text)) == 1, text);

        // OK afterwards cannot overwrite the user's other settings with design values.
        inside(Formunits).BitBtn1Click();
        IniFile ini(env.settingsPath());
        QCOMPARE(ini.readString("New units", "proxy port"), QStringLiteral("8080"));
        QCOMPARE(ini.readString("New units", "wind"), QStringLiteral("mph"));
        QCOMPARE(ini.readString("New units", "sealevel"), QStringLiteral("250"));
        QCOMPARE(ini.readString("New units", "port"), QStringLiteral("3x3"));
    }

    void portOutsideTheRangeIsReportedNotWrapped()
    {
        ViewerTestEnv env;
        // 65869 is past 65535, and 65869 − 65536 is 333, the default port. The port alone cannot
        // tell wrapping from falling back, but the message can.
        env.writeSettings("[New units]\r\nport=65869\r\n");
        Tmainform *w = env.start();
        QCOMPARE(inside(w).client->localPort(), 333);
        QVERIFY(inside(w).client->isActive());
        QTRY_COMPARE(env.errors.messages.size(), 1);
        QVERIFY(env.errors.messages.first().contains("65869 is outside 1 to 65535"));
    }

    void toolBarOpensTheSettingsWindow()
    {
        ViewerTestEnv env;
        Tmainform *w = env.start();
        // ToolButton1 is the tool-bar action that opens the settings window.
        QVERIFY(inside(w).ToolButton1->isEnabled());
        QCOMPARE(inside(w).ToolButton1->toolTip(), QStringLiteral("Setup Units/Colours"));
        inside(w).ToolButton1->trigger();
        QVERIFY(Formunits->isVisible());
        // BitBtn2Click closes the window, and Button1 opens it again.
        inside(Formunits).BitBtn2Click();
        QVERIFY(!Formunits->isVisible());
        w->ui->Button1->click();
        QVERIFY(Formunits->isVisible());
        // Timer2 hides the settings window one second after start.
        inside(w).Timer2Timer();
        QVERIFY(!Formunits->isVisible());
        QVERIFY(!inside(w).Timer2->isActive());
    }

    void closingStopsTheListenerFirst()
    {
        ViewerTestEnv env;
        Tmainform *w = env.start();
        inside(w).ToolButton1->trigger();
        bool listenerOffWhenSettingsClosed = false;
        // The slot records the listener's state at the moment the settings window is rejected. The
        // test needs that to happen during close() and after the listener has stopped.
        QObject::connect(Formunits, &QDialog::rejected, [&] { listenerOffWhenSettingsClosed = !inside(w).client->isActive(); });
        w->close();
        QVERIFY(!inside(w).client->isActive());
        QVERIFY(!Formunits->isVisible());
        QVERIFY(listenerOffWhenSettingsClosed);
    }
};

// QTEST_MAIN makes the application object and runs the test functions; the .moc include builds the
// meta-object for this file's Q_OBJECT class.
QTEST_MAIN(TestMainform)
#include "tst_mainform.moc"
