#include "formunits.h"
#include "platform/multicastreceiver.h"
#include "ui_formunits.h"
#include "ui_mainform.h"
#include "viewertestenv.h"

class TestFormunits : public QObject
{
    Q_OBJECT
private:
    static QByteArray fixture(const char *name)
    {
        QFile f(QStringLiteral(SKYGLASS_FIXTURES "/") + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init() { REQUIRE_ISOLATED_NETWORK(); }

    void okWritesBackWhatLoadingRead()
    {
        const QByteArray golden = fixture("settings-golden.ini");
        QVERIFY(!golden.isEmpty());
        {
            ViewerTestEnv env;
            env.writeSettings(golden);
            Tmainform *w = env.start();
            Ui::TFormunits *u = Formunits->ui;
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
            QCOMPARE(w->ui->Button4->text(), QStringLiteral("Bookmark #3"));
            QCOMPARE(w->ui->Button6->text(), QStringLiteral("Harbour"));
            QCOMPARE(w->ui->cloudheight->valueUnit(), QStringLiteral(" m"));
            QVERIFY(w->ui->Labellightning->isVisibleTo(w));
            QCOMPARE(w->ui->temperaturedial->valueTo(), 45.0);
            QCOMPARE(w->ui->dewpointdial->valueFrom(), -30.0);
            // The first showing's wind-unit range (mph: 50) comes after the loading.
            QCOMPARE(u->SpinEditwindhigh->value(), 40);
            QCOMPARE(w->ui->windscale->valueTo(), 50.0);
            QCOMPARE(w->client->localPort(), 45000);

            Formunits->show();
            Formunits->BitBtn1Click();
            QVERIFY(!Formunits->isVisible());
            QVERIFY(env.errors.messages.isEmpty());
            const QByteArray after = env.settingsBytes();
            if (after != golden) {
                const QList<QByteArray> a = after.split('\n');
                const QList<QByteArray> g = golden.split('\n');
                for (int i = 0; i < std::min(a.size(), g.size()); ++i)
                    if (a[i] != g[i])
                        qWarning("line %d: wrote '%s', expected '%s'", i + 1, a[i].trimmed().constData(),
                                 g[i].trimmed().constData());
            }
            QCOMPARE(after, golden);
        }
    }

    void emptyValuesAndClampsOnLoading()
    {
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\ntray icon size=30\r\nsealevel= \r\nwind=bft\r\n"
                          "[Temp guage max]\r\nuser value use=yes\r\n");
        Tmainform *w = env.start();
        Ui::TFormunits *u = Formunits->ui;
        QCOMPARE(u->SpinEdittrayicon->value(), 20);
        QCOMPARE(seaLevelFeet, 0);
        // Use ticked without a value: the bound is the spin edit's value when the box was ticked.
        QVERIFY(u->CheckBoxtempgaugemax->isChecked());
        QCOMPARE(w->ui->temperaturedial->valueTo(), 0.0);
        // Beaufort: every loading and every OK put the wind dials' top at 12.
        QCOMPARE(w->ui->gustdial->valueTo(), 12.0);
        w->ui->gustdial->setValueTo(50);
        Formunits->show();
        QCOMPARE(w->ui->gustdial->valueTo(), 12.0);
        w->ui->gustdial->setValueTo(50);
        Formunits->BitBtn1Click();
        QCOMPARE(w->ui->gustdial->valueTo(), 12.0);
        // A blank written by OK reads back empty, and so gives 0 feet.
        QCOMPARE(IniFile(env.settingsPath()).readString("New units", "sealevel"), QString());
    }

    void cancelWritesNothingAndTheNextShowingReloads()
    {
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\nwind=kts\r\n");
        env.start();
        const QByteArray before = env.settingsBytes();
        Formunits->show();
        Formunits->ui->windinmph->setChecked(true);
        Formunits->ui->sealevel->setText("300");
        Formunits->BitBtn2Click();
        QVERIFY(!Formunits->isVisible());
        QCOMPARE(env.settingsBytes(), before);
        // The main window reads the controls, so mph holds until the next showing.
        QVERIFY(Formunits->ui->windinmph->isChecked());
        QCOMPARE(seaLevelFeet, 300);
        Formunits->show();
        QVERIFY(Formunits->ui->windinkts->isChecked());
    }

    void temperatureRangesOnOk_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<double>("scaleTop");
        QTest::addColumn<QString>("label4");
        QTest::newRow("celsius, graph high 35: OK finds 35 and sets 40")
            << QByteArray("[New units]\r\ngraph temp high=35\r\n") << 40.0 << "Temperature (\u00B0C)";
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
        Formunits->BitBtn1Click();
        QCOMPARE(w->ui->tempscale->valueTo(), scaleTop);
        QCOMPARE(w->ui->trend->valueTo(1), scaleTop);
        QCOMPARE(w->ui->Label4->text(), label4);
    }

    void bookmarkChosenKeepsTheAddress()
    {
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\ninternet url=http://127.0.0.1/a.txt\r\n");
        env.start();
        bookmarkChosen = true;
        Formunits->ui->Editurl->setText("http://127.0.0.1/bookmark.txt");
        Formunits->show();
        QCOMPARE(Formunits->ui->Editurl->text(), QStringLiteral("http://127.0.0.1/bookmark.txt"));
        Formunits->BitBtn1Click();
        QCOMPARE(IniFile(env.settingsPath()).readString("New units", "internet url"),
                 QStringLiteral("http://127.0.0.1/bookmark.txt"));
    }

    void okClearsTheDownloadPause()
    {
        ViewerTestEnv env;
        env.start();
        httpPaused = true;
        Formunits->BitBtn1Click();
        QVERIFY(!httpPaused);
    }

    void refusedWriteEndsSavingAndKeepsTheWindowOpen()
    {
        ViewerTestEnv env;
        env.start();
        // A folder where the settings file should be refuses every write.
        QVERIFY(QDir().mkpath(env.settingsPath()));
        Formunits->show();
        Formunits->ui->BitBtn1->click();
        QVERIFY(Formunits->isVisible());
        QCOMPARE(env.errors.messages, QStringList{QStringLiteral("Unable to write to %1").arg(env.settingsPath())});
    }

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

QTEST_MAIN(TestFormunits)
#include "tst_formunits.moc"
