// Pictures of the main window as the data comes and stops, for looking at:
// records arriving while the wind is shown in Beaufort, and a record file
// that the station program no longer writes, a minute later. Not a test; run
// it inside a private network namespace (it listens and sends multicast)
// under Xvfb or offscreen. It waits a minute of real time.
//
//   datastateshots [--font-pt N] [--dark] OUT-PREFIX
//
// writes OUT-PREFIX-beaufort.png and -file-unchanged.png.
// With no window manager there is no title bar, so each picture gets a
// strip on top with the window's caption as the desktop would show it.
#include "desktoplook.h"
#include "viewer/formunits.h"
#include "mainformaccess.h"
#include "viewer/mainform.h"
#include "platform/folders.h"
#include "ui_formunits.h"
#include "ui_mainform.h"
#include "viewer/mainstate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <cstdio>

namespace {

// A record of the station "Hilltop" at the given time of day.
QByteArray record(const char *gust, const char *temp, const char *minute, const char *second)
{
    QList<QByteArray> f(72, "0");
    f[0] = "12345";
    f[1] = "8.4";
    f[2] = gust;
    f[3] = "250";
    f[4] = temp;
    f[5] = "71";
    f[6] = "1016.8";
    f[7] = "2.4";
    f[12] = "21.2";
    f[13] = "45";
    f[29] = "9";
    f[30] = minute;
    f[31] = second;
    f[32] = "Hilltop";
    f[35] = "13";
    f[36] = "12";
    f[46] = "15.2";
    f[47] = "6.1";
    f[71] = "24.5";
    return f.join(' ');
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DesktopLook look;
    if (!startLook(look, "datastateshots"))
        return 2;
    const QString out = look.out;
    ToolFolders folders;
    const QTemporaryDir &config = folders.config, &program = folders.program;
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("Cirrova Skyglass"));

    // The wind in Beaufort from the start, records by multicast.
    QDir().mkpath(config.path() + QStringLiteral("/skyglass"));
    QFile ini(config.path() + QStringLiteral("/skyglass/crvviewer.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[New units]\r\nwind=bft\r\nport=5304\r\n");
    ini.close();

    Tmainform window;
    window.show();
    settle(600);

    QUdpSocket station;
    QByteArray sent = record("12.1", "14.3", "41", "7");
    QTimer sender;
    QObject::connect(&sender, &QTimer::timeout,
                     [&] { station.writeDatagram(sent, QHostAddress(QStringLiteral("231.31.31.31")), 5304); });
    sender.start(300);
    for (int i = 0; i < 50 && !inside(window).dataStatus.hasRecord(); ++i)
        settle(100);
    inside(window).Timer1Timer();
    settle(1000);
    // The wind freshens; the next records say so.
    sent = record("21.7", "14.6", "41", "12");
    settle(1000);
    inside(window).Timer1Timer();
    settle(500);
    saveCaptioned(&window, out + QStringLiteral("-beaufort.png"));
    sender.stop();

    // The same station through its record file, which its program wrote once
    // and then no more: a minute of ticks later.
    const QString file = program.path() + QStringLiteral("/clientraw.txt");
    QFile raw(file);
    if (raw.open(QIODevice::WriteOnly))
        raw.write(record("21.7", "14.6", "42", "30") + "\r\n");
    raw.close();
    Ui::TFormunits *u = Formunits->ui;
    u->windinkts->setChecked(true);
    clientrawPath = file;
    u->CheckBox3->setChecked(true);
    inside(window).Timer1Timer();
    settle(64000);
    inside(window).Timer1Timer();
    settle(500);
    saveCaptioned(&window, out + QStringLiteral("-file-unchanged.png"));
    return 0;
}
