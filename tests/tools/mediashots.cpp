// Pictures of the movie window playing a short clip, the browser on a page
// served on the loopback address and typed without "http://", and the image
// viewer with two pictures, taken from the screen (a
// widget grab leaves video areas blank). Not a test; run it under Xvfb in a
// private network namespace, with GStreamer's command-line tool installed:
//
//   mediashots [--font-pt N] [--dark] OUT-PREFIX
//
// writes OUT-PREFIX-movie.png, -browser.png and -imageview.png.
#include "platform/inifile.h"
#include "sidewindows/formimageview.h"
#include "../support/webaccess.h"
#include "sidewindows/formwebcam.h"
#include "ui_formweb.h"
#include "ui_formwebcam.h"
#include "shared/viewerstate.h"
#include "desktoplook.h"
#include "../support/httpfixture.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {
// A local event loop for the given time, so timers, playback and network replies progress while
// the tool waits; the single-shot timer quits it.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void shoot(QWidget *w, const QString &path)
{
    // Window 0 is the whole screen; the grab is cut to the frame rectangle in global coordinates.
    const QRect r = w->frameGeometry();
    const QPixmap p = w->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    // A failed save is only reported; the run carries on to the next window.
    if (!p.save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

void picture(const QString &path, QColor a, QColor b, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    // Stripes 20 pixels tall: the one at y = 0 takes b, the next a, and so on.
    for (int y = 0; y < size.height(); y += 20)
        p.fillRect(0, y, size.width(), 20, (y / 20) % 2 ? a : b);
    p.setPen(Qt::white);
    // The file name is drawn in the middle, so the two pictures can be told apart in the viewer.
    p.drawText(image.rect(), Qt::AlignCenter, QFileInfo(path).fileName());
    p.end();
    // The format follows the suffix, here JPEG and BMP.
    image.save(path);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DesktopLook look;
    if (!startLook(look, "mediashots"))
        return 2;
    const QString prefix = look.out;
    QTemporaryDir dir;
    // The windows read their settings through programFolder and viewerIni; ini is declared before
    // every window in this scope, so it outlives them all.
    programFolder = dir.path() + QLatin1Char('/');
    IniFile ini(dir.filePath(QStringLiteral("crvviewer.ini")));
    viewerIni = &ini;

    const QString clip = dir.filePath(QStringLiteral("clip.webm"));
    // execute() blocks until the encoder finishes: 200 buffers at 20 frames a second make a
    // 10-second clip at 320×240.
    QProcess::execute(QStringLiteral("gst-launch-1.0"),
                      {"-q", "videotestsrc", "pattern=ball", "num-buffers=200", "!",
                       "video/x-raw,width=320,height=240,framerate=20/1", "!", "vp8enc", "deadline=1", "!", "webmmux",
                       "!", "filesink", "location=" + clip});
    ini.writeString(QStringLiteral("movie image to use"), QStringLiteral("filename"), clip);
    {
        TFormwebcam w;
        w.show();
        // Two and a half seconds of playback before the shot.
        wait(2500);
        shoot(&w, prefix + QStringLiteral("-movie.png"));
        // The player is found by class name and its position and duration printed, to show the
        // clip really played.
        for (QObject *o : w.findChildren<QObject *>())
            if (qstrcmp(o->metaObject()->className(), "QMediaPlayer") == 0)
                std::printf("player at %lld ms of %lld\n", o->property("position").toLongLong(),
                            o->property("duration").toLongLong());
    }

    HttpFixture server;
    server.body = "<html><head><title>Station page</title></head><body style='font-family:sans-serif'>"
                  "<h1>Weather station</h1><p>A test page, served on the loopback address and typed without "
                  "http://.</p><p><a href='#'>A link</a></p></body></html>";
    const QString typed = server.url(QStringLiteral("/station.html")).mid(7);
    ini.writeString(QStringLiteral("web view"), QStringLiteral("location"), typed);
    ini.writeString(QStringLiteral("web view"), QStringLiteral("location2"), QStringLiteral("www.example.com"));
    ini.writeString(QStringLiteral("web view"), QStringLiteral("location3"), QStringLiteral("chrome://gpucrash"));
    {
        TFormweb w;
        w.show();
        // Button1 is clicked and the page given four seconds to load before the shot.
        inside(w).ui->Button1->click();
        wait(4000);
        shoot(&w, prefix + QStringLiteral("-browser.png"));
        inside(w).ui->Button3->click();
        wait(300);
        shoot(&w, prefix + QStringLiteral("-browser-refused.png"));
    }

    const QString one = dir.filePath(QStringLiteral("one.jpg"));
    const QString two = dir.filePath(QStringLiteral("two.bmp"));
    picture(one, QColor(30, 90, 160), QColor(40, 120, 200), QSize(420, 300));
    picture(two, QColor(160, 90, 30), QColor(200, 130, 40), QSize(300, 360));
    ini.writeString(QStringLiteral("image view"), QStringLiteral("location"), one);
    ini.writeString(QStringLiteral("image view"), QStringLiteral("location2"), two);
    ini.writeString(QStringLiteral("image view"), QStringLiteral("last x2"), QStringLiteral("600"));
    ini.writeString(QStringLiteral("image view"), QStringLiteral("last y2"), QStringLiteral("60"));
    {
        // Each window lives in its own block, so it is destroyed before the next one opens.
        TFormimageview w;
        w.show();
        wait(800);
        shoot(&w, prefix + QStringLiteral("-imageview.png"));
    }
    return 0;
}
