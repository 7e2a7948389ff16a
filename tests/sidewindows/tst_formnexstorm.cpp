#include "nexstormaccess.h"
#include "sidewindows/formnexstorm.h"

#include "instruments/colourswatch.h"
#include "instruments/trendrecorder.h"
#include "platform/apperror.h"
#include "platform/compctrl.h"
#include "scripteddialogs.h"
#include "platform/inifile.h"
#include "sidewindows/stretchimage.h"
#include "ui_formnexstorm.h"
#include "../viewer/viewertestenv.h"
#include "shared/viewerstate.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>
#include <memory>

// The lightning window over a temporary program folder and settings file,
// with scripted dialogs and recorded errors. It needs no main window.
struct LightningEnv
{
    QTemporaryDir dir;
    std::unique_ptr<IniFile> ini;
    RecordingErrorHandler errors;
    ScriptedDialogs scripted;
    std::unique_ptr<TFormnexstorm> form;
    QTime now = QTime(12, 0, 0);

    LightningEnv()
    {
        programFolder = dir.path() + "/program/";
        QDir().mkpath(programFolder);
        ini = std::make_unique<IniFile>(dir.filePath("crvviewer.ini"));
        viewerIni = ini.get();
        setErrorHandler(&errors);
        setDialogs(&scripted);
    }
    ~LightningEnv()
    {
        form.reset();
        viewerIni = nullptr;
        setErrorHandler(nullptr);
        setDialogs(nullptr);
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void set(const QString &key, const QString &value, const QString &section = "nexstorm")
    {
        ini->writeString(section, key, value);
    }
    QString get(const QString &key, const QString &section = "nexstorm") const
    {
        return ini->readString(section, key);
    }

    TFormnexstorm *open()
    {
        form = std::make_unique<TFormnexstorm>();
        inside(form).clock = [this] { return now; };
        form->show();
        QCoreApplication::processEvents();
        return form.get();
    }
    Ui::TFormnexstorm *ui() const { return inside(form).ui; }
    // A strike of some age class is drawn at x, y of the plot.
    bool drawn(int x, int y) const
    {
        const auto &classes = inside(form).ColorDialog;
        const QColor at(inside(form).plot().picture.pixel(x, y));
        return std::find(classes.begin(), classes.end(), at) != classes.end();
    }
};

// A strike record: time, date, bearing, distance.
static QByteArray strike(const char *time, int bearing, int distance)
{
    return QByteArray("^") + time + " 01/02/2024 0 " + QByteArray::number(bearing) + ".0 "
        + QByteArray::number(distance) + ".0 0 0 ";
}

static QByteArray countRecords(int n, quint16 value)
{
    QByteArray bytes;
    for (int i = 0; i < n; ++i) {
        char rec[24] = {};
        qToLittleEndian<double>(45000.5 + i / 1440.0, rec);
        qToLittleEndian<quint16>(value, rec + 8);
        bytes.append(rec, 24);
    }
    return bytes;
}

class TestFormnexstorm : public QObject
{
    Q_OBJECT
private slots:
    // Every key of the section is read on showing, and the overlay's place
    // is written on closing (Escape).
    void settingsRoundTrip()
    {
        LightningEnv env;
        env.set("map left", "40");
        env.set("map top", "-12");
        env.set("color 3", "16711680"); // blue
        env.set("y axis", "200");
        env.set("datalocation", env.dir.path() + "/", "graphs");
        env.open();
        QCOMPARE(env.ui()->Image2->pos(), QPoint(40, -12));
        QCOMPARE(env.ui()->AbGradient3->fromColor(), QColor(0, 0, 255));
        QCOMPARE(env.ui()->AbGradient3->toColor(), QColor(0, 0, 255));
        QCOMPARE(inside(env.form).ColorDialog[2], QColor(0, 0, 255));
        QCOMPARE(env.ui()->SpinEdit1->value(), 200);
        QCOMPARE(env.ui()->AbTrend2->valueTo(1), 200.0);
        QCOMPARE(dataFolder, env.dir.path() + "/");
        QVERIFY(env.errors.messages.isEmpty());

        env.ui()->Image2->move(77, 88);
        env.ui()->SpinEdit1->setValue(7000); // kept within 50..5000
        QCOMPARE(env.get("y axis"), QString("5000"));
        QTest::keyClick(env.form.get(), Qt::Key_Escape);
        QVERIFY(!env.form->isVisible());
        QCOMPARE(env.get("map left"), QString("77"));
        QCOMPARE(env.get("map top"), QString("88"));

        // A class colour chosen is stored and redraws with it.
        env.open();
        env.scripted.answer(QColor(0, 255, 255));
        env.ui()->SpeedButton2->click();
        QCOMPARE(env.get("color 2"), QString::number(0xffff00));
        QCOMPARE(env.ui()->AbGradient2->toColor(), QColor(0, 255, 255));
        env.scripted.cancel();
        env.ui()->SpeedButton2->click();
        QCOMPARE(env.get("color 2"), QString::number(0xffff00));
    }

    // A stored value that is not an integer ends the showing steps with its
    // message; the window still opens.
    void badStoredNumberEndsShowing()
    {
        LightningEnv env;
        env.set("map left", "4O");
        env.set("y axis", "300");
        env.open();
        QCOMPARE(env.errors.messages, QStringList{"'4O' is not a valid integer value"});
        QVERIFY(env.form->isVisible());
        QCOMPARE(env.ui()->SpinEdit1->value(), 50);
    }

    // The map: a refused picture shows its message and leaves the stored
    // name alone; a stored map that fails at a showing is reported and the
    // showing goes on to draw the strikes.
    void mapPicture()
    {
        LightningEnv env;
        QImage map(20, 20, QImage::Format_RGB32);
        map.fill(Qt::blue);
        QVERIFY(map.save(env.path("map.bmp")));
        env.write("map.png", "\x89PNG");
        env.write("broken.bmp", "BM not a bitmap");
        env.write("strikes.txt", strike("11:59:00", 90, 10));
        env.set("filename", env.path("strikes.txt"));
        env.open();

        env.scripted.answer(env.path("map.bmp"));
        env.ui()->Button3->click();
        QCOMPARE(env.get("filename map"), env.path("map.bmp"));
        QVERIFY(env.ui()->Image2->hasPicture());

        env.scripted.answer(env.path("map.png"));
        env.ui()->Button3->click();
        QCOMPARE(env.errors.messages.size(), 1);
        QVERIFY(env.errors.messages.first().startsWith("Unknown picture file extension (.png)"));
        QCOMPARE(env.get("filename map"), env.path("map.bmp"));

        env.errors.messages.clear();
        env.set("filename map", env.path("broken.bmp"));
        env.open();
        QCOMPARE(env.errors.messages.size(), 1);
        QCOMPARE(env.ui()->Label1->text(), QString("11:59:00"));
    }

    // The background is written at every creation; a folder in its way is
    // reported, the window opens, and the plot starts from an empty picture
    // of the control's size.
    void backgroundBitmap()
    {
        LightningEnv env;
        env.write("strikes.txt", strike("11:59:00", 0, 10));
        env.set("filename", env.path("strikes.txt"));
        env.open();
        QCOMPARE(QFileInfo(programFolder + "tempdirplot.bmp").size(), 313686);
        QCOMPARE(inside(env.form).plot().picture.size(), QSize(396, 396));
        QVERIFY(env.errors.messages.isEmpty());

        QVERIFY(QFile::remove(programFolder + "tempdirplot.bmp"));
        QVERIFY(QDir().mkdir(programFolder + "tempdirplot.bmp"));
        env.open();
        QCOMPARE(env.errors.messages, QStringList{"File access denied"});
        QVERIFY(env.form->isVisible());
        QCOMPARE(inside(env.form).plot().picture.size(), QSize(551, 552));
        QCOMPARE(QColor(inside(env.form).plot().picture.pixel(196, 158)), inside(env.form).ColorDialog[0]);
    }

    // Strikes: the newest is the latest; a bad time in the middle skips only
    // its record, with one message naming the text and the file.
    void strikesAndLatest()
    {
        LightningEnv env;
        env.write("strikes.txt", "header " + strike("11:57:00", 0, 10) + strike("25:61:00", 90, 10)
                                     + strike("25:62:00", 90, 11) + strike("11:59:30", 180, 10));
        env.open();
        QCOMPARE(env.ui()->Label1->text(), QString("---"));
        QCOMPARE(env.ui()->Label2->text(), QString("---"));

        env.scripted.answer(env.path("strikes.txt"));
        env.ui()->Button1->click();
        QCOMPARE(env.get("filename"), env.path("strikes.txt"));
        QCOMPARE(env.errors.messages, QStringList{"'25:61:00' is not a valid time (in the strike file "
                                                  + QDir::toNativeSeparators(env.path("strikes.txt")) + ")"});
        QCOMPARE(env.ui()->Label1->text(), QString("11:59:30"));
        QCOMPARE(env.ui()->Label2->text(), QString("01/02/2024"));
        const QImage &p = inside(env.form).plot().picture;
        QCOMPARE(QColor(p.pixel(196, 158)), inside(env.form).ColorDialog[1]); // 3 minutes old
        QCOMPARE(QColor(p.pixel(196, 238)), inside(env.form).ColorDialog[0]); // 30 seconds old
        QVERIFY(QColor(p.pixel(236, 198)) != inside(env.form).ColorDialog[0]);  // the bad ones: not drawn
    }

    // A detector that writes its records on one line: past 64 KiB the
    // line's end is kept, so the newest strike is drawn and shown, with
    // its date, and the oldest ones are not.
    void oneLongLine()
    {
        LightningEnv env;
        QByteArray line;
        for (int i = 0; i < 2000; ++i)
            line += strike(qPrintable(QTime(11, 0).addSecs(i).toString("HH:mm:ss")), i < 100 ? 0 : 180, 10);
        QVERIFY(line.size() > 65536);
        env.write("strikes.txt", line + "\r\n");
        env.set("filename", env.path("strikes.txt"));
        env.open();
        QCOMPARE(env.ui()->Label1->text(), QString("11:33:19"));
        QCOMPARE(env.ui()->Label2->text(), QString("01/02/2024"));
        QVERIFY(env.drawn(196, 238));  // bearing 180: the newest
        QVERIFY(!env.drawn(196, 158)); // bearing 0: the oldest, cut off
        QVERIFY(env.errors.messages.isEmpty());
    }

    // The window reads the last 5,000 lines of a strike file: a file of
    // 5,000 lines is read whole, one of 5,001 loses its first line. The
    // first line's strike lies north, every later one south.
    void lineBound_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("firstDrawn");
        QTest::newRow("4,999 lines") << 4999 << true;
        QTest::newRow("5,000 lines") << 5000 << true;
        QTest::newRow("5,001 lines") << 5001 << false;
    }
    void lineBound()
    {
        QFETCH(int, lines);
        QFETCH(bool, firstDrawn);
        LightningEnv env;
        QByteArray file = strike("11:59:00", 0, 10) + "\r\n";
        for (int i = 1; i < lines; ++i)
            file += strike("11:59:30", 180, 10) + "\r\n";
        env.write("strikes.txt", file);
        env.set("filename", env.path("strikes.txt"));
        env.open();
        QVERIFY(env.drawn(196, 238));
        QCOMPARE(env.drawn(196, 158), firstDrawn);
        QVERIFY(env.errors.messages.isEmpty());
    }

    // Refreshes reuse the pictures' memory: each one starts from the bare
    // background, and the plot as shown has the strikes and leaves out the
    // grey surround.
    void refreshesStartClean()
    {
        LightningEnv env;
        env.write("strikes.txt", strike("11:59:50", 0, 10));
        env.set("filename", env.path("strikes.txt"));
        env.open();
        env.ui()->Button2->click();
        env.write("strikes.txt", strike("11:59:50", 180, 10));
        for (int i = 0; i < 3; ++i)
            env.ui()->Button2->click();
        const QImage &p = inside(env.form).plot().picture;
        QCOMPARE(QColor(p.pixel(196, 238)), inside(env.form).ColorDialog[0]);
        QVERIFY(QColor(p.pixel(196, 158)) != inside(env.form).ColorDialog[0]);

        const QImage shown = env.ui()->Image1->grab().toImage();
        const QImage window = env.form->grab().toImage();
        // The control stretches 396 pixels to 551 x 552.
        QCOMPARE(QColor(shown.pixel(196 * 551 / 396 + 1, 238 * 552 / 396 + 1)), inside(env.form).ColorDialog[0]);
        QVERIFY(QColor(shown.pixel(196 * 551 / 396 + 1, 158 * 552 / 396 + 1)) != inside(env.form).ColorDialog[0]);
        QVERIFY(QColor(shown.pixel(2, 2)) != QColor(192, 192, 192));
        QCOMPARE(QColor(shown.pixel(2, 2)), QColor(window.pixel(env.ui()->Image1->pos() + QPoint(2, 2))));
    }

    // The hour spin edit: showing sets it to the current hour without
    // reading that hour's file; -24..-1 read hours 0..23, 24 reads 24.
    void pastHourFiles_data()
    {
        QTest::addColumn<int>("spin");
        QTest::addColumn<QString>("file");
        QTest::newRow("-24 reads hour 0") << -24 << "nextstormhour0.txt";
        QTest::newRow("-1 reads hour 23") << -1 << "nextstormhour23.txt";
        QTest::newRow("24 reads hour 24") << 24 << "nextstormhour24.txt";
        QTest::newRow("5 reads hour 5") << 5 << "nextstormhour5.txt";
    }
    void pastHourFiles()
    {
        QFETCH(int, spin);
        QFETCH(QString, file);
        LightningEnv env;
        env.now = QTime(12, 0, 0);
        env.write("nextstormhour12.txt", strike("11:00:00", 0, 10));
        env.write(file, strike("10:00:00", 0, 10));
        env.set("filename", env.path("chosen.txt"));
        // At that step the strike folder is not yet known, so a read there
        // would look in the working folder: make it the files' folder.
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(env.dir.path());
        env.open();
        QDir::setCurrent(cwd);
        QCOMPARE(env.ui()->SpinEdit2->value(), 12);
        QCOMPARE(env.ui()->Label1->text(), QString("---"));

        env.ui()->SpinEdit2->setValue(spin);
        QVERIFY(inside(env.form).pastHourMode);
        QCOMPARE(env.ui()->Label1->text(), QString("10:00:00"));
        QCOMPARE(QColor(inside(env.form).plot().picture.pixel(196, 158)), inside(env.form).ColorDialog[4]);

        // "Update data now" returns to the chosen file.
        env.ui()->Button2->click();
        QVERIFY(!inside(env.form).pastHourMode);
    }

    // The count file: the chart holds each record once, however often it is
    // read, and the readout shows r * M / 1000 at the record's time.
    void countsChart()
    {
        LightningEnv env;
        env.write("graphdata5.inf", countRecords(500, 400) + QByteArray(10, '\0'));
        env.set("datalocation", env.dir.path() + "/", "graphs");
        env.set("y axis", "100");
        env.open();
        TrendRecorder *chart = env.ui()->AbTrend2;
        QCOMPARE(chart->recordCount(), 500);
        env.ui()->Button2->click();
        env.ui()->Button2->click();
        QCOMPARE(chart->recordCount(), 500);
        QCOMPARE(chart->firstVisible(), 500 - 61 - 300);

        inside(env.form).AbTrend2NewCursorPos(3);
        QCOMPARE(env.ui()->timelabel2->text(), QString("12:03:00"));
        QCOMPARE(env.ui()->Labelcounts2->text(), QString("40"));
        env.ui()->SpinEdit1->setValue(1000);
        inside(env.form).AbTrend2NewCursorPos(3);
        QCOMPARE(env.ui()->Labelcounts2->text(), QString("400"));

        // A new data folder is stored; the chart waits for the next refresh.
        QDir().mkpath(env.path("other"));
        env.write("other/graphdata5.inf", countRecords(7, 1));
        env.scripted.answer(env.path("other/graphdata5.inf"));
        env.ui()->Button4->click();
        QCOMPARE(env.get("datalocation", "graphs"), env.path("other/"));
        QCOMPARE(chart->recordCount(), 500);
        env.ui()->Button2->click();
        QCOMPARE(chart->recordCount(), 7);
    }

    // The map overlay lies on top of the plot: Shift over the plot moves
    // it, and its new place is stored on closing.
    void shiftMovesTheMap()
    {
        LightningEnv env;
        env.open();
        env.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(env.form.get()));
        QWindow *w = env.form->windowHandle();
        const QPoint start = env.ui()->Image2->pos();
        QTest::mouseMove(w, QPoint(300, 300));
        QCOMPARE(inside(env.form).CompCtrl1->currentControl(), env.ui()->Image2);
        QTest::keyPress(w, Qt::Key_Shift);
        QTest::mouseMove(w, QPoint(340, 290));
        QTest::keyRelease(w, Qt::Key_Shift);
        QCOMPARE(env.ui()->Image2->pos(), start + QPoint(40, -10));
        QCOMPARE(env.ui()->Image1->pos(), QPoint(1, 7));
        env.form->reject();
        QCOMPARE(env.get("map left"), QString::number(start.x() + 40));
        QCOMPARE(env.get("map top"), QString::number(start.y() - 10));
    }

    // The tool button opens the window modally and frees it when it closes.
    void toolButtonOpensAndFrees()
    {
        REQUIRE_ISOLATED_NETWORK();
        ViewerTestEnv env;
        Tmainform *main = env.start();
        QVERIFY(inside(main).ToolButton5->isEnabled());
        QPointer<TFormnexstorm> opened;
        bool modal = false;
        // The button returns only when the window closes: look for it from
        // inside its own loop, then close it.
        QElapsedTimer waited;
        waited.start();
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *form = qobject_cast<TFormnexstorm *>(w);
                if (!form || !form->isVisible())
                    continue;
                watch.stop();
                opened = form;
                modal = form->isModal() && QApplication::activeModalWidget() == form;
                form->reject();
                return;
            }
            if (waited.hasExpired(20000))
                watch.stop();
        });
        watch.start();
        inside(main).ToolButton5->trigger();
        watch.stop();
        QVERIFY(modal);
        QVERIFY(opened.isNull());
        QVERIFY(env.errors.messages.isEmpty());
    }
};

QTEST_MAIN(TestFormnexstorm)
#include "tst_formnexstorm.moc"
