// Pictures of the main window while its source fails, for looking at: a
// download from a protected page (user name and password in the address)
// whose server is down, a record file that is missing, and a download that
// answers 404 after records had come and stopped a minute ago. Each picture
// shows the LED's tool tip where the pointer would make it appear. Not a
// test; run it inside a private network namespace (the listener joins its
// group at the showing) under Xvfb or offscreen.
//
//   sourceshots [--font-pt N] [--dark] OUT-PREFIX
//
// writes OUT-PREFIX-download-down.png, -file-missing.png and -stopped-404.png.
// With no window manager there is no title bar, so each picture gets a
// strip on top with the window's caption as the desktop would show it.
#include "desktoplook.h"
#include "httpfixture.h"
#include "viewer/formunits.h"
#include "mainformaccess.h"
#include "viewer/mainform.h"
#include "platform/httpclient.h"
#include "ui_formunits.h"
#include "ui_mainform.h"
#include "viewer/mainstate.h"

#include <QApplication>
#include <QToolTip>
#include <cstdio>

namespace {

QByteArray record()
{
    QList<QByteArray> f(60, "0");
    f[0] = "12345";
    f[1] = "8.4";
    f[2] = "12.1";
    f[3] = "250";
    f[4] = "14.3";
    f[5] = "71";
    f[6] = "1016.8";
    f[7] = "2.4";
    f[29] = "9";
    f[30] = "41";
    f[31] = "7";
    f[32] = "Hilltop";
    return f.join(' ');
}

// One tick of the window, the download it starts waited for.
void tick(Tmainform &window)
{
    inside(window).Timer1Timer();
    for (int i = 0; i < 100 && inside(window).httpgetfile->isBusy(); ++i)
        settle(50);
    settle(200);
}

// The window with its caption strip, and the LED's tool tip over it as the
// desktop shows it when the pointer rests on the LED.
void saveWithLedTip(Tmainform &window, const QString &path)
{
    saveCaptioned(&window, path);
    QWidget *led = window.ui->datainled;
    const QPoint at = led->mapToGlobal(led->rect().center());
    QToolTip::showText(at, led->toolTip(), led);
    settle(300);
    QWidget *tip = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            tip = w;
    if (!tip)
        return;
    QImage picture(path);
    QPainter p(&picture);
    const int strip = picture.height() - window.height();
    const QPoint inWindow = led->mapTo(&window, led->rect().center()) + QPoint(0, strip + 12);
    const QPoint place(qBound(0, inWindow.x() - tip->width() / 2, qMax(0, picture.width() - tip->width())),
                       inWindow.y());
    p.drawPixmap(place, tip->grab());
    p.setPen(Qt::black);
    p.drawRect(QRect(place, tip->size()).adjusted(0, 0, -1, -1));
    p.end();
    picture.save(path);
    std::printf("  LED tool tip: [%s]\n", qPrintable(led->toolTip()));
    QToolTip::hideText();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DesktopLook look;
    if (!startLook(look, "sourceshots"))
        return 2;
    const QString out = look.out;
    ToolFolders folders;
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("Cirrova Skyglass"));

    HttpFixture server;
    const QString address = server.url().replace(QStringLiteral("http://"), QStringLiteral("http://weather:s3cret@"));
    QDir().mkpath(folders.config.path() + QStringLiteral("/skyglass"));
    QFile ini(folders.config.path() + QStringLiteral("/skyglass/crvviewer.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[New units]\r\nuse http?=yes\r\ninternet url=" + address.toUtf8() + "\r\n");
    ini.close();

    Tmainform window;
    window.show();
    settle(600);
    server.setDown(true);
    tick(window);
    saveWithLedTip(window, out + QStringLiteral("-download-down.png"));

    // The same window reading a record file that is not there.
    Ui::TFormunits *u = Formunits->ui;
    clientrawPath = folders.program.path() + QStringLiteral("/clientraw.txt");
    u->CheckBox3->setChecked(true);
    tick(window);
    saveWithLedTip(window, out + QStringLiteral("-file-missing.png"));

    // Back to the download: records come, then the page is gone, and a
    // minute later the title says so too.
    u->CheckBox3->setChecked(false);
    server.setDown(false);
    server.body = record() + "\r\n";
    tick(window);
    server.status = 404;
    tick(window);
    inside(window).dataStatus.recordArrived(QDateTime::currentDateTime().addSecs(-61));
    tick(window);
    saveWithLedTip(window, out + QStringLiteral("-stopped-404.png"));
    return 0;
}
