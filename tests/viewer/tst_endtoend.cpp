// The whole program as a station owner uses it: the main window started
// over temporary folders, records arriving by multicast all the while, and
// each window opened from its tool-bar button, set to its main job against
// files as the station program leaves them, closed, and what it wrote read
// back. The web view and the video player are the fakes here (the real ones
// are slow to start; the media smoke test covers them).
#include "historytestdata.h"
#include "../tools/desktoplook.h"
#include "customaccess.h"
#include "viewer/formunits.h"
#include "httpfixture.h"
#include "instruments/trendrecorder.h"
#include "fakevideoplayer.h"
#include "platform/colours.h"
#include "fakewebview.h"
#include "graphsaccess.h"
#include "imageviewaccess.h"
#include "nexstormaccess.h"
#include "sidewindows/formnexstorm.h"
#include "webaccess.h"
#include "webcamaccess.h"
#include "ui_formgraphs.h"
#include "ui_formimageview.h"
#include "ui_formnexstorm.h"
#include "ui_formunits.h"
#include "ui_formwebcam.h"
#include "ui_mainform.h"
#include "viewertestenv.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>
#include <algorithm>
#include <functional>

namespace {

constexpr quint16 port = 45420;
const char *const group = "231.31.31.31";

// A record as the station sends it, told apart by its station name.
QByteArray record(int n)
{
    QList<QByteArray> f(177, "0");
    f[0] = "12345";
    f[1] = QByteArray::number(3 + n % 5);
    f[3] = QByteArray::number(n * 10 % 360);
    f[4] = QByteArray::number(11.5 + n % 7 * 0.1);
    f[5] = "78";
    f[6] = "1013.2";
    f[13] = "45";
    f[32] = "Harbour-Hill-" + QByteArray::number(n);
    f[36] = "6";
    f[176] = "!!end!!";
    return f.join(' ');
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

QByteArray picture(const char *format, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Section name -> its keys, in a settings file's bytes.
QMap<QByteArray, QSet<QByteArray>> keysBySection(const QByteArray &ini)
{
    QMap<QByteArray, QSet<QByteArray>> keys;
    QByteArray section;
    for (QByteArray line : ini.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2);
            keys[section];
        } else if (line.contains('=') && !line.startsWith(';')) {
            keys[section].insert(line.left(line.indexOf('=')));
        }
    }
    return keys;
}

// The program over temporary folders, with the station's folder beside it
// (a blank in its name, as user folders often have) and a station sending.
struct Day : ViewerTestEnv
{
    QString station = program.path() + QStringLiteral("/station data/");
    HttpFixture http;
    QUdpSocket sender;
    QTimer sending;
    int sent = 0;
    std::unique_ptr<TFormgraphs> graphs;
    QByteArray settings;
    QString lastStrike;

    Day()
    {
        QDir().mkpath(station);
        setWebViewFactory([](QWidget *parent) { return new FakeWebView(parent); });
        setVideoPlayerFactory([](QWidget *parent) { return new FakeVideoPlayer(parent); });
        sending.setInterval(100);
        QObject::connect(&sending, &QTimer::timeout, [this] {
            sender.writeDatagram(record(++sent), QHostAddress(QString::fromLatin1(group)), port);
        });
    }
    ~Day()
    {
        sending.stop();
        window.reset(); // before the graphs window, as the program ends
        graphs.reset();
        Formgraphs = nullptr;
        setWebViewFactory({});
        setVideoPlayerFactory({});
    }
    QString setting(const QString &section, const QString &key) const { return viewerIni->readString(section, key); }

    void run()
    {
        writeSettings("[New units]\r\nserver=" + QByteArray(group) + "\r\nport=" + QByteArray::number(port) + "\r\n"
                      + settings);
        start();
        // The graphs window lives for the whole run, as the program makes it.
        graphs = std::make_unique<TFormgraphs>();
        Formgraphs = graphs.get();
        sending.start();
    }
};

// A window's part of the day: files and settings before the program
// starts, its job while it is open (after which it is closed as the user
// closes it), and what it must have left behind.
struct WindowCase
{
    TmainformTestAccess::ToolButton button;
    std::function<void(Day &)> prepare;
    // Sets opened to the window to close afterwards (none: the job closed it).
    std::function<void(Day &, QWidget *&opened)> job;
    std::function<void(Day &)> check;
    // Run with the program started, before the window opens.
    std::function<void(Day &)> before = {};
};

template<class T>
T *shownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Strikes of the last minutes, as the lightning program appends them: time,
// date, bearing, distance.
QByteArray strikes(QStringList *times)
{
    QByteArray bytes;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 9; i >= 1; --i) {
        const QDateTime at = now.addSecs(-i * 40);
        if (at.date() != now.date())
            continue;
        times->append(at.toString(QStringLiteral("HH:mm:ss")));
        bytes += "^" + times->last().toLatin1() + " " + at.toString(QStringLiteral("MM/dd/yyyy")).toLatin1() + " 0 "
            + QByteArray::number(i * 37 % 360) + ".0 " + QByteArray::number(5 + i * 11) + ".0 0 0 ";
    }
    return bytes;
}

// The strike counts: a day of minutes, 24 bytes each (day number, count).
QByteArray counts(int n)
{
    QByteArray bytes;
    for (int i = 0; i < n; ++i) {
        char rec[24] = {};
        qToLittleEndian<double>(46000.0 + i / 1440.0, rec);
        qToLittleEndian<quint16>(quint16(i % 90 < 30 ? i % 30 : 0), rec + 8);
        bytes.append(rec, 24);
    }
    return bytes;
}

QMap<QString, WindowCase> windowCases()
{
    QMap<QString, WindowCase> cases;

    // Units changed to the imperial ones and OK: every section of the
    // settings is written, the main window takes the units at once.
    cases[QStringLiteral("settings")] = {
        TmainformTestAccess::toolButton1, [](Day &) {},
        [](Day &, QWidget *&) { // OK closes it
            Ui::TFormunits *u = Formunits->ui;
            u->tempinfaren->setChecked(true);
            u->baroininches->setChecked(true);
            u->BitBtn1->click();
        },
        [](Day &d) {
            QVERIFY(!Formunits->isVisible());
            // Every key a station's full settings hold, but those that only a
            // choice in a dialog fills and the graphs window's own.
            const QByteArray golden = readFile(QStringLiteral(SKYGLASS_FIXTURES "/settings-golden.ini"));
            auto wanted = keysBySection(golden);
            QVERIFY(wanted.size() > 10);
            wanted["Weather dials colour"] -= {"background", "headings", "numbers"};
            wanted["clientrawfile"] -= {"location", "location bookmark2"};
            wanted["customfile"].remove("location");
            wanted["graphs"].remove("datalocation");
            wanted["New units"].remove("use max temp");
            const auto written = keysBySection(d.settingsBytes());
            for (auto it = wanted.begin(); it != wanted.end(); ++it) {
                const QSet<QByteArray> missing = it.value() - written.value(it.key());
                QVERIFY2(missing.isEmpty(),
                         (it.key() + ": " + QList<QByteArray>(missing.begin(), missing.end()).join(", ")).constData());
            }
            QVERIFY(d.window->ui->temperaturedial->valueUnit().contains(QStringLiteral("F")));
        }};

    // Three tags answered by the station program (one answer in its own
    // code page), a label moved, closed: requests, layout and graph files.
    cases[QStringLiteral("custom screen")] = {
        TmainformTestAccess::toolButton13,
        [](Day &d) {
            d.settings += "[customfile]\r\nlocation=" + d.station.toUtf8() + "\r\n[graphs]\r\ndatalocation="
                + d.station.toUtf8() + "\r\n[custom viewclient]\r\ncust tag1 string=%temp%\r\n"
                "cust tag1 string before=Outside\r\ncust tag2 string=%baro%\r\ncust tag3 string=%sunrise%\r\n"
                "cust tag3 string before=Sunrise\r\n";
            writeFile(d.station + "viewercustomtempout1.txt", "12.4\xb0" "C\r\nleft over\r\n");
            writeFile(d.station + "viewercustomtempout2.txt", "1013.2 hPa\r\n");
            writeFile(d.station + "viewercustomtempout3.txt", "06:48\x1a");
            writeFile(d.station + historyDataName, historyDataBytes(*realisticHistory()));
            writeFile(d.station + historyExtraName, historyExtraBytes(*realisticSolar()));
        },
        [](Day &, QWidget *&opened) {
            TFormcustom2 *w = nullptr;
            QTRY_VERIFY((w = shownWindow<TFormcustom2>()));
            opened = w;
            QTRY_VERIFY(inside(w).tagLabel(1)->text().contains(QStringLiteral("12.4\u00b0C")));
            QVERIFY(!inside(w).tagLabel(1)->text().contains(QStringLiteral("left over")));
            QVERIFY(inside(w).tagLabel(1)->text().startsWith(QStringLiteral("Outside")));
            QVERIFY(inside(w).tagLabel(2)->text().contains(QStringLiteral("1013.2 hPa")));
            QVERIFY(inside(w).tagLabel(3)->text().contains(QStringLiteral("06:48")));
            inside(w).tagLabel(1)->move(123, 45);
        },
        [](Day &d) {
            QCOMPARE(readFile(d.station + "viewercustomtemp1.txt").trimmed(), QByteArray("%temp%"));
            QCOMPARE(readFile(d.station + "viewercustomtemp3.txt").trimmed(), QByteArray("%sunrise%"));
            QVERIFY(!QFile::exists(d.station + "viewercustomtemp4.txt"));
            QCOMPARE(d.setting("custom viewclient", "last custtag1 left"), QStringLiteral("123"));
            QCOMPARE(d.setting("custom viewclient", "last custtag1 top"), QStringLiteral("45"));
            for (int i = 1; i <= 10; ++i)
                QCOMPARE(QFileInfo(d.station + QStringLiteral("plot%1.inf").arg(i)).size(), qint64(graphRecordBytes));
        },
        // The graphs looked at first: their showing gives the windows the
        // station's data folder, where the custom screen leaves its graph files.
        [](Day &d) {
            inside(d.window).ToolButton3->trigger();
            QTRY_VERIFY(inside(Formgraphs).drawingsDone() >= 1);
            Formgraphs->close();
            QCOMPARE(dataFolder, d.station);
        }};

    // History over the internet from the station's site, a month drawn,
    // the 31-day span pressed; the copies stay in the program's folder.
    cases[QStringLiteral("graphs")] = {
        TmainformTestAccess::toolButton3,
        [](Day &d) {
            d.http.replies["/wx/last31daysdata.inf"] = {200, historyDataBytes(*realisticHistory())};
            d.http.replies["/wx/last31daysdataextra.inf"] = {200, historyExtraBytes(*realisticSolar())};
            d.settings += "[graphs]\r\ngraph over internet option=yes\r\ngraph over internet="
                + d.http.url("/wx/").toUtf8() + "\r\n";
        },
        [](Day &, QWidget *&opened) {
            TFormgraphs *g = Formgraphs;
            opened = g;
            QTRY_VERIFY_WITH_TIMEOUT(inside(g).drawingsDone() >= 1, 10000);
            inside(g).ui->SpeedButton8->click();
            QCOMPARE(inside(g).ui->AbTrendnew1->recordCount(), chartColumns);
        },
        [](Day &d) {
            QCOMPARE(readFile(programFolder + "last31daysdata.inf"), historyDataBytes(*realisticHistory()));
            QCOMPARE(readFile(programFolder + "last31daysdataextra.inf"), historyExtraBytes(*realisticSolar()));
            QCOMPARE(d.setting("graphs", "graph over internet"), d.http.url("/wx/"));
            QVERIFY(Formgraphs && !Formgraphs->isVisible()); // closing only hides it
        }};

    // The strikes of the last minutes and a day of counts from the station
    // folder; the map overlay moved; the background bitmap written.
    cases[QStringLiteral("lightning")] = {
        TmainformTestAccess::toolButton5,
        [](Day &d) {
            QStringList times;
            writeFile(d.station + "strikes.txt", strikes(&times));
            d.lastStrike = times.isEmpty() ? QStringLiteral("---") : times.last();
            writeFile(d.station + "graphdata5.inf", counts(1440));
            d.settings += "[graphs]\r\ndatalocation=" + d.station.toUtf8() + "\r\n[nexstorm]\r\nfilename="
                + d.station.toUtf8() + "strikes.txt\r\n";
        },
        [](Day &d, QWidget *&opened) {
            TFormnexstorm *w = nullptr;
            QTRY_VERIFY((w = shownWindow<TFormnexstorm>()));
            opened = w;
            QCOMPARE(inside(w).ui->Label1->text(), d.lastStrike);
            QCOMPARE(inside(w).ui->AbTrend2->recordCount(), 1440);
            inside(w).ui->Image2->move(30, 40);
        },
        [](Day &d) {
            const QByteArray bmp = readFile(programFolder + "tempdirplot.bmp");
            QCOMPARE(bmp.size(), 313686);
            QVERIFY(bmp.startsWith("BM"));
            QCOMPARE(d.setting("nexstorm", "map left"), QStringLiteral("30"));
            QCOMPARE(d.setting("nexstorm", "map top"), QStringLiteral("40"));
        }};

    // A clip chosen for the first slot with the Flash box on: the page
    // beside the player is written and stored.
    cases[QStringLiteral("movie")] = {
        TmainformTestAccess::toolButton2,
        [](Day &d) {
            writeFile(d.station + "web cam/harbour clip.avi", QByteArray("RIFF") + QByteArray(60, '\0'));
            d.settings += "[movie image to use]\r\nflash=yes\r\n";
        },
        [](Day &d, QWidget *&opened) {
            TFormwebcam *w = nullptr;
            QTRY_VERIFY((w = shownWindow<TFormwebcam>()));
            opened = w;
            d.scripted.answer(d.station + "web cam/harbour clip.avi");
            inside(w).ui->Button1->click();
            QCOMPARE(static_cast<FakeWebView *>(inside(w).WebBrowser1)->navigated,
                     QStringList{programFolder + "video1.html"});
        },
        [](Day &d) {
            QCOMPARE(d.setting("movie image to use", "filename"), d.station + "web cam/harbour clip.avi");
            QVERIFY(readFile(programFolder + "video1.html").contains("harbour clip.avi"));
        }};

    // Two pictures, a bitmap and a JPEG, one moved; names and places stored.
    cases[QStringLiteral("image viewer")] = {
        TmainformTestAccess::toolButton9,
        [](Day &d) {
            writeFile(d.station + "cam.bmp", picture("BMP", QSize(64, 48), Qt::darkCyan));
            writeFile(d.station + "sky.jpg", picture("JPG", QSize(80, 60), Qt::darkBlue));
        },
        [](Day &d, QWidget *&opened) {
            TFormimageview *w = nullptr;
            QTRY_VERIFY((w = shownWindow<TFormimageview>()));
            opened = w;
            d.scripted.answer(d.station + "cam.bmp");
            inside(w).ui->Button1->click();
            d.scripted.answer(d.station + "sky.jpg");
            inside(w).ui->Button2->click();
            QCOMPARE(inside(w).ui->Image1->size(), QSize(64, 48));
            QCOMPARE(inside(w).ui->Image2->size(), QSize(80, 60));
            inside(w).ui->Image2->move(200, 10);
        },
        [](Day &d) {
            QCOMPARE(d.setting("image view", "location"), d.station + "cam.bmp");
            QCOMPARE(d.setting("image view", "location2"), d.station + "sky.jpg");
            QCOMPARE(d.setting("image view", "last x2"), QStringLiteral("200"));
            QCOMPARE(d.setting("image view", "last y2"), QStringLiteral("10"));
        }};

    // The station's own local page typed in and loaded.
    cases[QStringLiteral("web browser")] = {
        TmainformTestAccess::toolButton11,
        [](Day &d) { writeFile(d.station + "index.html", "<html><body>Harbour Hill</body></html>\n"); },
        [](Day &d, QWidget *&opened) {
            TFormweb *w = nullptr;
            QTRY_VERIFY((w = shownWindow<TFormweb>()));
            opened = w;
            const QString page = QUrl::fromLocalFile(d.station + "index.html").toString();
            w->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(page);
            w->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
            const QStringList navigated = static_cast<FakeWebView *>(inside(w).WebBrowser1)->navigated;
            QCOMPARE(navigated.size(), 1);
            QCOMPARE(QUrl(navigated.first()), QUrl::fromLocalFile(d.station + "index.html"));
        },
        [](Day &d) {
            QCOMPARE(d.setting("web view", "location"), QUrl::fromLocalFile(d.station + "index.html").toString());
        }};
    return cases;
}

// How far the button's drawing strays in lightness from its face (the
// colour most of it has): its caption or glyph, as the eye finds it.
int captionContrast(QAbstractButton *b)
{
    const QImage picture = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb face = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            face = it.key();
        }
    int widest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        widest = std::max(widest, std::abs(qGray(it.key()) - qGray(face)));
    return widest;
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init() { REQUIRE_ISOLATED_NETWORK(); }

    void windowFromTheToolBar_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : windowCases().keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void windowFromTheToolBar()
    {
        QFETCH(QString, name);
        const WindowCase c = windowCases().value(name);
        // A user with a dark desktop: its palette and a style that paints
        // button faces in its own dark grey.
        const QPalette desktop = QApplication::palette();
        const QString desktopStyle = QApplication::style()->name();
        QApplication::setStyle(new DarkDesktopStyle);
        QApplication::setPalette(darkPalette());
        const auto restore = qScopeGuard([&] {
            QApplication::setStyle(desktopStyle);
            QApplication::setPalette(desktop);
        });
        Day d;
        c.prepare(d);
        d.run();
        Tmainform *w = d.window.get();
        QTRY_VERIFY(w->ui->stationname->text().startsWith(QStringLiteral("Harbour-Hill-")));
        if (c.before)
            c.before(d);
        if (QTest::currentTestFailed())
            return;

        auto shownRecord = [w] { return w->ui->stationname->text().mid(13).toInt(); };
        // The job starts once the window is up (a window may run events while
        // it is being built), in the window's own loop when it is modal.
        bool started = false, done = false;
        // Only a window that the button brings up counts: one that a step
        // before it left open (the graphs window) must not start the job
        // while the new window is still being built.
        QWidgetList visibleBefore;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->isVisible())
                visibleBefore << t;
        QTimer poll;
        poll.setInterval(20);
        // A modal window counts only once its own loop runs: the custom
        // screen lets events through while it is being shown, and a job run
        // from there would close it before its loop started, and that loop
        // would then wait for ever.
        QObject::connect(&poll, &QTimer::timeout, w, [&] {
            const QWidgetList all = QApplication::topLevelWidgets();
            const auto shown = std::find_if(all.begin(), all.end(), [&](QWidget *t) {
                return t != w && t->isVisible() && !qobject_cast<QMenu *>(t) && !visibleBefore.contains(t)
                    && (t->windowModality() == Qt::NonModal || QThread::currentThread()->loopLevel() > 0);
            });
            if (started || shown == all.end())
                return;
            started = true;
            poll.stop();
            // The desktop is dark (see below); our windows keep the colours
            // they were designed in, so their design texts stay readable.
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                                              QPalette::ButtonText, QPalette::Base, QPalette::Text})
                [&] { QCOMPARE((*shown)->palette().color(role), designPalette().color(role)); }();
            // and their design style: no caption sinks into a dark face.
            QStringList faint;
            for (QAbstractButton *b : (*shown)->findChildren<QAbstractButton *>())
                if (b->isVisibleTo(*shown) && b->window() == *shown && (!b->text().isEmpty() || !b->icon().isNull())
                    && captionContrast(b) < 100)
                    faint << b->objectName();
            [&] { QVERIFY2(faint.isEmpty(), qPrintable("captions hard to read: " + faint.join(", "))); }();
            QWidget *opened = nullptr;
            const int before = d.sent;
            [&] { c.job(d, opened); }();
            // The main window goes on taking records while the window is open.
            [&] { QTRY_VERIFY(shownRecord() > before); }();
            // Escape for the dialogs, the window manager's close for the others.
            if (qobject_cast<QDialog *>(opened))
                QTest::keyClick(opened, Qt::Key_Escape);
            else if (opened)
                opened->close();
            done = true;
        });
        poll.start();
        // A window that never shows would hold the test: a later timer ends it.
        QTimer::singleShot(20000, w, [] {
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
        });
        (w->*c.button)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(done, 25000);
        QVERIFY(!QApplication::activeModalWidget());
        if (QTest::currentTestFailed())
            return;
        c.check(d);

        // And after it: the last record sent is the one shown.
        d.sending.stop();
        QTRY_COMPARE(shownRecord(), d.sent);
        QCOMPARE(d.errors.messages, QStringList());
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
