#include "historytestdata.h"
#include "httpfixture.h"
#include "inkruns.h"
#include "../viewer/viewertestenv.h"
#include "../tools/desktoplook.h"

#include "instruments/trendrecorder.h"
#include "platform/designfont.h"
#include "graphsaccess.h"
#include "ui_formgraphs.h"
#include "ui_formunits.h"
#include "viewer/formunits.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cmath>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct GraphsEnv : ViewerTestEnv {
    std::unique_ptr<TFormgraphs> graphs;
    QByteArray dataBytes = historyDataBytes(*realisticHistory());
    QByteArray extraBytes = historyExtraBytes(*realisticSolar());

    TFormgraphs *create()
    {
        start();
        graphs = std::make_unique<TFormgraphs>();
        Formgraphs = graphs.get();
        return graphs.get();
    }
    ~GraphsEnv()
    {
        graphs.reset();
        Formgraphs = nullptr;
    }
    // The history file in the program folder, where the settings point.
    bool keepHistoryInProgramFolder()
    {
        QFile a(program.filePath("last31daysdata.inf"));
        if (!a.open(QIODevice::WriteOnly) || a.write(dataBytes) != dataBytes.size())
            return false;
        a.close();
        writeSettings(("[graphs]\ndatalocation=" + program.path() + "/\n").toUtf8());
        return true;
    }
    void serveFrom(HttpFixture &http)
    {
        http.replies["/h/last31daysdata.inf"] = {200, dataBytes};
        http.replies["/h/last31daysdataextra.inf"] = {200, extraBytes};
        writeSettings("[graphs]\ngraph over internet option=yes\ngraph over internet=" + http.url("/h/").toUtf8() + "\n");
    }
};

} // namespace

class TestFormgraphs : public QObject
{
    Q_OBJECT
private slots:
    void init() { historyData = THistoryRecord{}; }
    void downloadsBothFilesOncePerShowing();
    void failedFirstFileStopsTheSequence_data();
    void failedFirstFileStopsTheSequence();
    void settingsRoundTrip();
    void badRangeValueStopsTheShowing();
    void readoutsInChosenUnits_data();
    void readoutsInChosenUnits();
    void widestTextsFitTheirPlaces_data();
    void widestTextsFitTheirPlaces();
    void timeLabelsStayWhole_data();
    void timeLabelsStayWhole();
    void emptyChartsSayWhy_data();
    void emptyChartsSayWhy();
    void keepsItsDesignColoursOnADarkDesktop();
};

void TestFormgraphs::downloadsBothFilesOncePerShowing()
{
    REQUIRE_ISOLATED_NETWORK();
    GraphsEnv env;
    HttpFixture http;
    env.serveFrom(http);
    TFormgraphs *w = env.create();
    // The first file waits until the requests below are in: on a fast
    // loopback the whole download could otherwise end between two looks.
    http.hold = true;
    w->show();
    QVERIFY(inside(w).ui->CheckBox1->isChecked());
    QCOMPARE(inside(w).drawingsDone(), 0); // the drawing waits a second with the option on
    QTRY_COMPARE(http.requests, 1);
    QVERIFY(inside(w).isDrawing());
    // Asked twice more while the download runs: runs once afterwards.
    inside(w).updategraph();
    inside(w).updategraph();
    http.release();
    QTRY_COMPARE_WITH_TIMEOUT(inside(w).drawingsDone(), 2, 10000);
    // A drawing asked for again is queued in the event loop: once what is
    // queued now has run, a third one would have been drawn.
    runQueuedCalls();
    QCOMPARE(inside(w).drawingsDone(), 2);
    QVERIFY(!inside(w).isDrawing());
    QCOMPARE(http.paths, (QList<QByteArray>{"/h/last31daysdata.inf", "/h/last31daysdataextra.inf"}));
    QCOMPARE(fileBytes(programFolder + "last31daysdata.inf"), env.dataBytes);
    QCOMPARE(fileBytes(programFolder + "last31daysdataextra.inf"), env.extraBytes);
    QCOMPARE(dataFolder, programFolder);
    QCOMPARE(inside(w).ui->Label1->text(), QString("last31daysdataextra.inf"));
    QCOMPARE(inside(w).ui->Label2->text(), QString("1696360 bytes"));
    QCOMPARE(inside(w).ui->ProgressBar1->maximum(), 1696360);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(inside(w).ui->AbTrendnew1->recordCount(), chartColumns);
    QCOMPARE(historyData.temperature[100], realisticHistory()->temperature[100]);

    // A span button in the same showing reads the copies, no new download.
    inside(w).ui->SpeedButton8->click();
    QCOMPARE(inside(w).drawingsDone(), 3);
    QCOMPARE(http.paths.size(), 2);
    // Shown again: downloads again.
    w->close();
    w->show();
    QTRY_COMPARE_WITH_TIMEOUT(inside(w).drawingsDone(), 4, 10000);
    QCOMPARE(http.paths.size(), 4);
    QCOMPARE(env.errors.messages, QStringList());
}

void TestFormgraphs::failedFirstFileStopsTheSequence_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("userInfo"); // in the address, never shown
    QTest::newRow("not found") << "404" << "";
    QTest::newRow("body over 4 MB") << "oversized" << "";
    QTest::newRow("not found, address with a password") << "404" << "weather:s3cret@";
    QTest::newRow("server down, address with a password") << "down" << "weather:s3cret@";
}

void TestFormgraphs::failedFirstFileStopsTheSequence()
{
    REQUIRE_ISOLATED_NETWORK();
    QFETCH(QString, failure);
    QFETCH(QString, userInfo);
    GraphsEnv env;
    HttpFixture http;
    env.serveFrom(http);
    const QString address = http.url("/h/").replace("http://", "http://" + userInfo);
    env.writeSettings("[graphs]\ngraph over internet option=yes\ngraph over internet=" + address.toUtf8() + "\n");
    if (failure == "oversized") {
        http.mode = HttpFixture::Mode::Stream;
        http.streamSize = 5 * 1024 * 1024;
    } else if (failure == "404") {
        http.replies["/h/last31daysdata.inf"] = {404, "gone"};
    } else {
        http.setDown(true);
    }
    TFormgraphs *w = env.create();
    // A copy from before stays as it was.
    QVERIFY(QFile(programFolder + "last31daysdata.inf").open(QIODevice::WriteOnly));
    w->show();
    QTRY_COMPARE_WITH_TIMEOUT(env.errors.messages.size(), 1, 10000);
    // The download has ended: it asks for no second file, now or later.
    QVERIFY(!inside(w).downloading());
    runQueuedCalls();
    QCOMPARE(env.errors.messages.size(), 1);
    QCOMPARE(http.paths.size(), failure == "down" ? 0 : 1);
    QCOMPARE(inside(w).drawingsDone(), 0);
    QVERIFY(!inside(w).isDrawing());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(fileBytes(programFolder + "last31daysdata.inf"), QByteArray());
    QVERIFY(!QFile::exists(programFolder + "last31daysdataextra.inf"));
    // Once the message has gone, the note over the empty charts still says
    // that the download failed, why, and where its address is set.
    QVERIFY(inside(w).historyNote->isVisible());
    const QString note = inside(w).historyNote->text();
    QVERIFY2(note.contains("could not be downloaded") && note.contains(env.errors.messages.first())
                 && note.contains("\"Data over internet\""),
             qPrintable(note));
    QVERIFY(inside(w).historyNote->heightForWidth(inside(w).historyNote->width()) <= inside(w).historyNote->height());
    if (!userInfo.isEmpty()) {
        for (const QString &text : {note, env.errors.messages.first()})
            QVERIFY2(!text.contains("s3cret") && !text.contains("weather"), qPrintable(text));
        QCOMPARE(inside(w).ui->editurl->text(), address);
    }
    // Later drawings of this showing read the copies and do not try again.
    inside(w).ui->SpeedButton1->click();
    QCOMPARE(inside(w).drawingsDone(), 1);
    QCOMPARE(http.paths.size(), failure == "down" ? 0 : 1);
}

void TestFormgraphs::settingsRoundTrip()
{
    REQUIRE_ISOLATED_NETWORK();
    GraphsEnv env;
    env.writeSettings("[graphs]\ngraph over internet option=YES\ngraph over internet=http://127.0.0.1:1/x/\n"
                      "datalocation=/nowhere/\n[New units]\nuse max temp=Yes\nuse min temp=yes\n"
                      "use min temp value=-7\nplot solar=yes\n");
    TFormgraphs *w = env.create();
    inside(w).ui->editurl->setText("kept");
    w->show();
    QVERIFY(!inside(w).ui->CheckBox1->isChecked());
    QCOMPARE(inside(w).ui->editurl->text(), QString("kept")); // not "yes": the address is not loaded
    QVERIFY(!inside(w).ui->CheckBoxmaxtemp->isChecked());
    QVERIFY(inside(w).ui->CheckBoxmintemp->isChecked());
    QCOMPARE(inside(w).ui->SpinEditmintemp->value(), -7);
    QCOMPARE(inside(w).ui->SpinEditmaxtemp->value(), 40);
    QVERIFY(inside(w).ui->CheckBoxsolar->isChecked());
    QCOMPARE(dataFolder, QString("/nowhere/"));
    QVERIFY(inside(w).drawingsDone() >= 1); // drawn at once, the option being off
    // The spin edits take any whole number.
    inside(w).ui->SpinEditmaxtemp->setValue(-2000000000);
    inside(w).ui->editurl->setText("http://example.invalid/data/");
    w->close();
    IniFile ini(env.settingsPath());
    QCOMPARE(ini.readString("graphs", "graph over internet"), QString("http://example.invalid/data/"));
    QCOMPARE(ini.readString("graphs", "graph over internet option"), QString("YES"));
    QCOMPARE(ini.readString("New units", "use max temp value"), QString("-2000000000"));
    // The box was unticked already: no change, no click, the key stays.
    QCOMPARE(ini.readString("New units", "use max temp"), QString("Yes"));
    inside(w).ui->CheckBox1->setChecked(true);
    QCOMPARE(ini.readString("graphs", "graph over internet option"), QString("yes"));
    QCOMPARE(env.errors.messages, QStringList());
}

void TestFormgraphs::badRangeValueStopsTheShowing()
{
    REQUIRE_ISOLATED_NETWORK();
    GraphsEnv env;
    env.writeSettings("[graphs]\ndatalocation=/elsewhere/\n[New units]\nuse max temp value=abc\n");
    TFormgraphs *w = env.create();
    dataFolder = "/before/";
    w->show();
    QCOMPARE(env.errors.messages, QStringList{"'abc' is not a valid integer value"});
    QCOMPARE(dataFolder, QString("/before/"));
    QCOMPARE(inside(w).drawingsDone(), 0);
}

void TestFormgraphs::readoutsInChosenUnits_data()
{
    QTest::addColumn<QString>("baroButton");
    QTest::addColumn<QString>("windButton");
    QTest::addColumn<double>("baroFactor");
    QTest::addColumn<QString>("baroUnit");
    QTest::addColumn<QString>("windUnit");
    QTest::newRow("hPa, kts") << "baroinhpa" << "windinkts" << 1.0 << " hPa" << " kts";
    QTest::newRow("kPa, Bft") << "baroinkpa" << "windinbft" << 0.1 << " kPa" << " Bft";
    QTest::newRow("inches, mph") << "baroininches" << "windinmph" << 0.02953 << " in." << " mph";
}

void TestFormgraphs::readoutsInChosenUnits()
{
    REQUIRE_ISOLATED_NETWORK();
    QFETCH(QString, baroButton);
    QFETCH(QString, windButton);
    QFETCH(double, baroFactor);
    QFETCH(QString, baroUnit);
    QFETCH(QString, windUnit);
    GraphsEnv env;
    QVERIFY(env.keepHistoryInProgramFolder());
    TFormgraphs *w = env.create();
    // Read at the use: the settings window's buttons as they are now.
    Formunits->findChild<QRadioButton *>(baroButton)->setChecked(true);
    Formunits->findChild<QRadioButton *>(windButton)->setChecked(true);
    w->show();
    inside(w).ui->SpeedButton4->click();
    TrendRecorder *top = inside(w).ui->AbTrendnew3;
    top->setCursorRecord(100);
    const int minute = columnMinute(1440, 17, 101);
    const double baro = historyData.barometer[size_t(minute)] * (baroButton == "baroininches" ? 0.02953 : 1);
    const QString expected = QString::number(baro * (baroButton == "baroinkpa" ? 0.1 : 1), 'f',
                                              baroButton == "baroininches" ? 3 : 1) + baroUnit;
    QCOMPARE(inside(w).ui->Labelbaro2->text(), expected);
    QVERIFY(inside(w).ui->Labelwind2->text().endsWith(windUnit));
    Q_UNUSED(baroFactor);
    // Time index of the column: the hour of the minute after the one drawn.
    QCOMPARE(inside(w).ui->Labeltime->text(), QString::number(historyData.hour[size_t(minute + 1)]));
    // The bottom chart's temperature comes back true, not shifted by the floor.
    inside(w).ui->AbTrendnew1->setCursorRecord(100);
    QCOMPARE(inside(w).ui->Labeltemp2->text(),
             QString("%1 °C").arg(historyData.temperature[size_t(minute)], 2, 'f', 1));
}

// The readouts stand side by side in rows over the charts at the design's
// 11-pixel height: with the longest text each can show, none may be cut by
// its own box, run into its neighbour or reach past the window's edge.
void TestFormgraphs::widestTextsFitTheirPlaces_data()
{
    QTest::addColumn<QStringList>("labels"); // name=text, left to right
    QTest::newRow("top chart, km/h")
        << QStringList{"Labelwind=Gustspeed", "Labelwind2=471.8 kmh", "Labelavwind=Avspd", "Labelwind3=471.8 kmh",
                       "Labeltime=23", "Labelbaro=Barometer", "Labelbaro2=1199.9 hPa"};
    QTest::newRow("top chart, mph and inches")
        << QStringList{"Labelwind=Gustspeed", "Labelwind2=293.3 mph", "Labelavwind=Avspd", "Labelwind3=293.3 mph",
                       "Labeltime=23", "Labelbaro=Barometer", "Labelbaro2=35.432 in."};
    QTest::newRow("bottom chart, metric")
        << QStringList{"Labelrain=Rainfall", "Labelrain2=999.9 mm", "Labelhum=Humidity", "Labelhum2=110 %",
                       "Labeltemp=Temperature", "Labeltemp2=-100.0 °C", "Labeldew=Dew point", "Labeldew2=-100.0",
                       "Labelindoorhum=Solar", "Labelindoorhum2=1500 wm2"};
    QTest::newRow("bottom chart, imperial")
        << QStringList{"Labelrain=Rainfall", "Labelrain2=39.37 in.", "Labelhum=Humidity", "Labelhum2=110 %",
                       "Labeltemp=Temperature", "Labeltemp2=-148.0 °F", "Labeldew=Dew point", "Labeldew2=-148.0",
                       "Labelindoorhum=Solar", "Labelindoorhum2=1500 wm2"};
    QTest::newRow("direction") << QStringList{"Labelss=S", "Labeldir=360 °"};
    QTest::newRow("folder button") << QStringList{"Button1=Set location of CRV's data files"};
}

void TestFormgraphs::widestTextsFitTheirPlaces()
{
    QFETCH(QStringList, labels);
    GraphsEnv env;
    TFormgraphs *w = env.create();
    QRect previous;
    for (const QString &entry : labels) {
        const QString name = entry.section('=', 0, 0);
        const QString text = entry.section('=', 1);
        auto *widget = w->findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        const QRect box(widget->mapTo(w, QPoint(0, 0)), widget->size());
        int needed = widget->fontMetrics().horizontalAdvance(text);
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            QCOMPARE(button->text(), text);
            needed = button->sizeHint().width();
        }
        QVERIFY2(needed <= box.width(), qPrintable(QString("%1 needs %2, has %3").arg(name).arg(needed).arg(box.width())));
        // Inside the window, and inside the box that holds it, which cuts it otherwise.
        QVERIFY2(box.left() >= 0 && box.right() < w->width(), qPrintable(name));
        const QWidget *holder = widget->parentWidget();
        QVERIFY2(widget->geometry().right() < holder->width(), qPrintable(name));
        for (const TrendRecorder *chart : w->findChildren<TrendRecorder *>())
            QVERIFY2(!box.intersects(QRect(chart->mapTo(w, QPoint(0, 0)), chart->size())),
                     qPrintable(name + " lies over " + chart->objectName()));
        if (!previous.isNull()) {
            QVERIFY2(box.left() > previous.right(), qPrintable(name + " runs into the readout before it"));
            QVERIFY2(box.top() < previous.bottom() && box.bottom() > previous.top(), qPrintable(name + " leaves its row"));
        }
        previous = box;
    }
}

// The hour labels under the charts: each one whole and apart from the next
// (the first column's label had run into the first change of hour, and the
// last been cut by the strip's end). Days, a pixel or two apart at 31 days,
// cannot be told apart this way.
void TestFormgraphs::timeLabelsStayWhole_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("6 hrs") << "SpeedButton2";
    QTest::newRow("24 hrs") << "SpeedButton4";
    QTest::newRow("72 hrs") << "SpeedButton6";
}

void TestFormgraphs::timeLabelsStayWhole()
{
    REQUIRE_ISOLATED_NETWORK();
    QFETCH(QString, button);
    GraphsEnv env;
    QVERIFY(env.keepHistoryInProgramFolder());
    TFormgraphs *w = env.create();
    w->show();
    w->findChild<QToolButton *>(button)->click();
    const QImage strip = inside(w).ui->Image1->pixmap().toImage();
    const int whole = QFontMetrics(designFont(QStringLiteral("MS Serif"), 9)).horizontalAdvance(QStringLiteral("00"));
    // The two strokes of "11" stand 3 pixels apart; labels, 7 and more.
    const auto labels = inkRuns(0, strip.width(), 4, [&](int x) {
        for (int y = 0; y < strip.height(); ++y)
            if (qGray(strip.pixel(x, y)) < 128)
                return true;
        return false;
    });
    QVERIFY(labels.size() >= 4);
    for (const auto &[left, right] : labels) {
        const int width = right - left + 1;
        QVERIFY2(width >= whole * 0.5 && width <= whole * 1.3,
                 qPrintable(QString("ink at %1..%2 is not one whole label").arg(left).arg(right)));
    }
}

// Empty charts say in the window that no history was found, where the
// window looked and how to choose the folder; choosing a folder that holds
// the history draws it and the note goes.
void TestFormgraphs::emptyChartsSayWhy_data()
{
    QTest::addColumn<QString>("folder"); // "<none>": none chosen yet; "<data>": one holding the history
    QTest::addColumn<QByteArray>("file"); // the history file in it; empty: none there
    QTest::addColumn<QString>("said"); // empty: no note
    QTest::newRow("no folder chosen") << "<none>" << QByteArray() << "no data folder has been chosen yet";
    QTest::newRow("folder without history") << "empty" << QByteArray() << "No history files were found";
    QTest::newRow("history cut short") << "short" << QByteArray(1000, '\0') << "not a complete history file";
    QTest::newRow("history there") << "<data>" << QByteArray() << "";
}

void TestFormgraphs::emptyChartsSayWhy()
{
    REQUIRE_ISOLATED_NETWORK();
    QFETCH(QString, folder);
    QFETCH(QByteArray, file);
    QFETCH(QString, said);
    GraphsEnv env;
    // A folder of no importance as the working folder, which an empty data
    // folder reads.
    QTemporaryDir work;
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(work.path());
    const auto restore = qScopeGuard([&] { QDir::setCurrent(cwd); });
    QString looked = work.path();
    if (folder == "<data>") {
        QVERIFY(env.keepHistoryInProgramFolder());
    } else if (folder != "<none>") {
        looked = work.filePath(folder);
        QDir().mkpath(looked);
        if (!file.isEmpty()) {
            QFile f(looked + "/last31daysdata.inf");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        env.writeSettings(("[graphs]\ndatalocation=" + looked + "/\n").toUtf8());
    }
    TFormgraphs *w = env.create();
    w->show();
    QCOMPARE(inside(w).drawingsDone(), 1);
    if (said.isEmpty()) {
        QVERIFY(!inside(w).historyNote->isVisible());
        return;
    }
    QVERIFY(inside(w).historyNote->isVisible());
    const QString note = inside(w).historyNote->text();
    QVERIFY2(note.contains(said), qPrintable(note));
    QVERIFY2(note.contains(QDir::toNativeSeparators(looked)), qPrintable(note));
    QVERIFY2(note.contains("last31daysdata.inf"), qPrintable(note));
    QVERIFY2(note.contains("\"Set location of CRV's data files\""), qPrintable(note));
    // The whole note shows inside its box, over the charts.
    QVERIFY(inside(w).historyNote->heightForWidth(inside(w).historyNote->width()) <= inside(w).historyNote->height());
    QVERIFY(w->rect().contains(inside(w).historyNote->geometry()));

    // The folder chosen through the button holds the history: drawn, quiet.
    QVERIFY(env.keepHistoryInProgramFolder());
    env.scripted.answer(env.program.filePath("last31daysdata.inf"));
    inside(w).ui->Button1->click();
    QCOMPARE(inside(w).drawingsDone(), 2);
    QVERIFY(!inside(w).historyNote->isVisible());
    QVERIFY(inside(w).ui->AbTrendnew1->recordCount() > 0);
    QCOMPARE(env.errors.messages, QStringList());
}

// The readouts' navy and blue were chosen for the light face. On a dark
// desktop the window keeps that face: it looks exactly as on a light one,
// and "Avspd" in navy stands out from what lies behind it.
void TestFormgraphs::keepsItsDesignColoursOnADarkDesktop()
{
    REQUIRE_ISOLATED_NETWORK();
    GraphsEnv env;
    QVERIFY(env.keepHistoryInProgramFolder());
    const QPalette desktop = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
    const auto look = [&](const QPalette &palette) {
        QApplication::setPalette(palette);
        TFormgraphs w;
        w.show();
        return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    env.create();
    const QImage light = look(QPalette(QColor(240, 240, 240)));
    const QImage dark = look(darkPalette());
    QCOMPARE(dark.size(), light.size());
    int differing = 0;
    for (int y = 0; y < dark.height(); ++y)
        for (int x = 0; x < dark.width(); ++x)
            differing += dark.pixel(x, y) != light.pixel(x, y);
    QCOMPARE(differing, 0);

    // Navy text against the face around it, as seen.
    QApplication::setPalette(darkPalette());
    TFormgraphs w;
    w.show();
    QLabel *avspd = inside(w).ui->Labelavwind;
    const QImage label = w.grab(QRect(avspd->mapTo(&w, QPoint(0, 0)), avspd->size())).toImage();
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double face = luminance(label.pixelColor(0, 0));
    double darkest = face;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            darkest = std::min(darkest, luminance(label.pixelColor(x, y)));
    QVERIFY2((face + 0.05) / (darkest + 0.05) >= 4.5, qPrintable(QString::number((face + 0.05) / (darkest + 0.05))));
}

QTEST_MAIN(TestFormgraphs)
#include "tst_formgraphs.moc"
