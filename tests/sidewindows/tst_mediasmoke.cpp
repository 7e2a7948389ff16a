#include "mediaenv.h"
#include "platform/backendmodule.h"
#include "platform/webview.h"
#include "httpfixture.h"
#include "imageviewaccess.h"
#include "webaccess.h"
#include "webcamaccess.h"
#include "ui_formweb.h"
#include "ui_formwebcam.h"
#include "../viewer/viewertestenv.h"

#include <QLabel>
#include <QOpenGLContext>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// The windows with the real web engine and media framework: the module
// loads when the first window needs it and not before, a short clip of each
// common web-camera format plays, a damaged one is reported, and a local
// page loads. Slow (the engine starts its own processes), so kept apart.
class TestMediaSmoke : public QObject
{
    Q_OBJECT
private:
    // A clip of 40 frames made by GStreamer's test source.
    static QString makeClip(const QString &folder, const QString &name, const QString &encoder)
    {
        const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        if (gst.isEmpty())
            return {};
        const QString path = folder + QLatin1Char('/') + name;
        QStringList args = QStringList{QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("num-buffers=40"),
                                       QStringLiteral("!"), QStringLiteral("video/x-raw,width=160,height=120,framerate=20/1"),
                                       QStringLiteral("!")}
            + encoder.split(QLatin1Char(' '))
            + QStringList{QStringLiteral("!"), QStringLiteral("filesink"), QStringLiteral("location=") + path};
        QProcess p;
        p.start(gst, args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return {};
        return path;
    }

    // Found by class name: the test links neither library, so that it can
    // tell whether the main window loaded them.
    static QObject *mediaPlayer(QWidget *window)
    {
        for (QObject *o : window->findChildren<QObject *>())
            if (qstrcmp(o->metaObject()->className(), "QMediaPlayer") == 0)
                return o;
        return nullptr;
    }
    static QWidget *playerView(QWidget *window)
    {
        for (QWidget *w : window->findChildren<QWidget *>())
            if (qstrcmp(w->metaObject()->className(), "MediaVideoPlayer") == 0)
                return w;
        return nullptr;
    }
    // Pixels of strong colour, as in the test source's bars; black, grey
    // and a blank frame have none.
    static int colourfulPixels(const QImage &image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 100;
            }
        return n;
    }
    static QWidget *engineView(QWidget *window)
    {
        for (QWidget *w : window->findChildren<QWidget *>())
            if (qstrcmp(w->metaObject()->className(), "QWebEngineView") == 0)
                return w;
        return nullptr;
    }

private slots:
    // Runs first: nothing before it has opened a side window.
    void mainWindowStartLeavesTheModuleUnloaded()
    {
        REQUIRE_ISOLATED_NETWORK();
        ViewerTestEnv env;
        Tmainform *w = env.start();
        QVERIFY(!backendLoaded());
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(!mapped.contains("libQt6WebEngineCore"));
        QVERIFY(!mapped.contains("libQt6Multimedia"));
        // Nor the GL context the web engine shares: making it loads the GL
        // driver, which under X costs more than the rest of the start.
        QVERIFY(!QOpenGLContext::globalShareContext());

        // The tool button opens the browser; closing it frees it. The web
        // engine finds the context it shares made, and nothing is set too
        // late for Qt's liking: neither warns about context sharing.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("AA_ShareOpenGLContexts")));
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TFormweb *>(QApplication::activeModalWidget());
            opened = d && d->windowTitle() == QLatin1String("Web Browser");
            if (d)
                QTest::keyClick(d, Qt::Key_Escape);
        });
        inside(w).ToolButton11->trigger();
        QVERIFY(opened);
        QVERIFY(backendLoaded());
        QVERIFY(QOpenGLContext::globalShareContext());
        QVERIFY(!w->findChild<TFormweb *>());
    }

    void clipPlays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encoder");
        QTest::newRow("MJPEG in AVI") << "clip.avi" << "jpegenc ! avimux";
        QTest::newRow("VP8 in WebM") << "clip.webm" << "vp8enc deadline=1 ! webmmux";
        QTest::newRow("VP9 in Matroska") << "clip.mkv" << "vp9enc deadline=1 ! matroskamux";
        QTest::newRow("Theora in Ogg") << "clip.ogv" << "theoraenc ! oggmux";
    }
    void clipPlays()
    {
        QFETCH(QString, name);
        QFETCH(QString, encoder);
        MediaEnv env(MediaEnv::Real);
        const QString clip = makeClip(env.dir.path(), name, encoder);
        if (clip.isEmpty())
            QSKIP("GStreamer's command-line tool or an encoder is missing");
        env.writeSettings("[movie image to use]\r\nfilename=" + clip.toUtf8() + "\r\n");
        TFormwebcam w;
        // A loaded machine may take longer than the window's bound for the
        // first picture; what is checked here is that the clip plays.
        inside(w).playWatch->setInterval(60000);
        w.show();
        QObject *player = mediaPlayer(&w);
        QVERIFY(player);
        QTRY_VERIFY_WITH_TIMEOUT(player->property("position").toLongLong() > 0, 15000);
        // Its frames are painted: the bars, not a black area.
        QWidget *view = playerView(&w);
        QVERIFY(view);
        QTRY_VERIFY(colourfulPixels(view->grab().toImage()) > view->width() * view->height() / 4);
        // The position bar follows the clip (two seconds).
        QTRY_VERIFY(inside(w).ui->TrackBar1->maximum() > 1000);
        QCOMPARE(inside(w).ui->Memoerror->toPlainText(), QString());
        QCOMPARE(env.errors.messages, QStringList());
    }

    // GStreamer at times neither plays this file nor reports it (always
    // under the address sanitizer, now and then under load): the window's
    // watch reports it then, so it is reported either way, in time.
    void damagedClipIsReported()
    {
        MediaEnv env(MediaEnv::Real);
        const QString clip = env.file(QStringLiteral("broken.avi"), QByteArray("RIFF\x10\0\0\0AVI LIST", 16) + QByteArray(3000, '\x5a'));
        env.writeSettings("[movie image to use]\r\nfilename=" + clip.toUtf8() + "\r\n");
        TFormwebcam w;
        inside(w).playWatch->setInterval(3000);
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(!inside(w).ui->Memoerror->toPlainText().isEmpty(), 10000);
        QVERIFY(inside(w).ui->Memoerror->toPlainText().startsWith("Cannot play " + clip));
        QCOMPARE(env.errors.messages, QStringList());
    }

    void localPageLoads()
    {
        MediaEnv env(MediaEnv::Real);
        const QString page = env.file(QStringLiteral("page.html"),
                                      "<html><head><title>Local test page</title></head><body>Hello</body></html>");
        TFormweb w;
        w.show();
        inside(w).ui->Edit2->setText(page);
        inside(w).ui->Button2->click();
        QTRY_COMPARE_WITH_TIMEOUT(inside(w).statusText->text(), QStringLiteral("Down load complete"), 30000);
        QCOMPARE(inside(w).ui->ProgressBar1->value(), 100);
        QWidget *view = engineView(&w);
        QVERIFY(view);
        QTRY_COMPARE(view->property("title").toString(), QStringLiteral("Local test page"));
        QCOMPARE(env.value("web view", "location2"), page);
    }

    // An address typed without "http://" opens the web page, here one served
    // on the loopback address, not a file in the working folder.
    void typedAddressLoadsTheWebPage()
    {
        MediaEnv env(MediaEnv::Real);
        HttpFixture server;
        server.body = "<html><head><title>Served page</title></head><body>Served</body></html>";
        const QString typed = server.url(QStringLiteral("/page.html")).mid(int(qstrlen("http://")));
        TFormweb w;
        w.show();
        inside(w).ui->Edit1->setText(typed);
        inside(w).ui->Button1->click();
        QTRY_COMPARE_WITH_TIMEOUT(inside(w).statusText->text(), QStringLiteral("Down load complete"), 30000);
        QWidget *view = engineView(&w);
        QVERIFY(view);
        QTRY_COMPARE(view->property("title").toString(), QStringLiteral("Served page"));
        QCOMPARE(view->property("url").toUrl(), QUrl(server.url(QStringLiteral("/page.html"))));
        QVERIFY(server.paths.contains("/page.html"));
    }

    // The engine's own pages can bring the program down: the view refuses
    // every scheme but http, https and file before the engine sees it, even
    // when a caller passes one straight in.
    void engineRefusesOtherSchemes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("crash page") << "chrome://gpucrash";
        QTest::newRow("about page") << "about:gpu";
        QTest::newRow("script") << "javascript:alert(1)";
        QTest::newRow("data") << "data:text/html,x";
    }
    void engineRefusesOtherSchemes()
    {
        QFETCH(QString, address);
        MediaEnv env(MediaEnv::Real);
        std::unique_ptr<WebView> view(createWebView(nullptr));
        try {
            view->navigate(address);
            QFAIL("navigated");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(address), qPrintable(e.message()));
        }
    }

    // The movie window holds both views; the Flash page is written and opened.
    void flashPageOpensBesideThePlayer()
    {
        MediaEnv env(MediaEnv::Real);
        env.writeSettings("[movie image to use]\r\nflash=yes\r\n");
        const QString movie = env.file(QStringLiteral("cam <1>.swf"));
        TFormwebcam w;
        w.show();
        env.scripted.answer(movie);
        inside(w).ui->Button1->click();
        QWidget *view = engineView(&w);
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(view->property("url").toUrl(),
                                  QUrl::fromLocalFile(programFolder + QStringLiteral("video1.html")), 30000);
        QVERIFY(inside(w).WebBrowser1->isVisible());
        QCOMPARE(env.errors.messages, QStringList());
    }

    void imageViewerOpens()
    {
        MediaEnv env(MediaEnv::Real);
        TFormimageview w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Image viewer"));
    }
};

// Under the address sanitizer: the web engine's own allocator frees some of
// its objects with a sized delete of a base class, which the sanitizer
// reports inside the engine's library on every page teardown. Our code is
// still checked for it in every other test.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

// The engine, GLib, GStreamer, PulseAudio and fontconfig keep process-wide
// allocations to the end, and the video widget's inner window keeps its
// backing store (reported with two frames, all in Qt, since Qt is built
// without frame pointers). Here only: the other tests report every leak.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore\nleak:libglib-2.0\nleak:libgst\nleak:libpulse\nleak:libfontconfig\n"
           "leak:libQt6Multimedia\nleak:libqoffscreen\nleak:QPlatformBackingStore\nleak:QRasterPaintEngine\n"
           "leak:QImageData::create\n";
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestMediaSmoke test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mediasmoke.moc"
