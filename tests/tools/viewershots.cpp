// Pictures of the live viewer's states for looking at: the main window
// waiting for its first record, the settings window on page Multicast with
// a new port, the main window once records come on that port after OK, and
// the port error box. Not a test; run it inside a private network namespace
// (it listens and sends multicast) under Xvfb or offscreen.
//
//   viewershots [--font-pt N] [--dark] OUT-PREFIX
//
// writes OUT-PREFIX-waiting.png, -settings.png, -after-ok.png, -stopped.png
// and -error.png.
// With no window manager there is no title bar, so each picture gets a
// strip on top with the window's caption as the desktop would show it.
#include "desktoplook.h"
#include "viewer/formunits.h"
#include "mainformaccess.h"
#include "viewer/mainform.h"
#include "platform/apperror.h"
#include "platform/folders.h"
#include "platform/multicastreceiver.h"
#include "ui_formunits.h"
#include "ui_mainform.h"
#include "viewer/mainstate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DesktopLook look;
    if (!startLook(look, "viewershots"))
        return 2;
    const QString out = look.out;
    ToolFolders folders;
    const QTemporaryDir &program = folders.program;
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("Cirrova Skyglass"));

    Tmainform window;
    window.show();
    settle(600);
    inside(window).Timer1Timer();
    saveCaptioned(&window, out + QStringLiteral("-waiting.png"));

    Formunits->show();
    Ui::TFormunits *u = Formunits->ui;
    for (int page = 0; page < u->PageControl1->count(); ++page)
        if (u->PageControl1->widget(page)->isAncestorOf(u->portedit))
            u->PageControl1->setCurrentIndex(page);
    u->portedit->setText(QStringLiteral("5302"));
    settle(200);
    saveCaptioned(Formunits, out + QStringLiteral("-settings.png"));
    u->BitBtn1->click();

    // A station sending to the new port.
    QUdpSocket station;
    QList<QByteArray> f(60, "0");
    f[0] = "12345";
    f[1] = "8.4";
    f[2] = "12.1";
    f[3] = "250";
    f[4] = "14.3";
    f[5] = "71";
    f[6] = "1016.8";
    f[7] = "2.4";
    f[12] = "21.2";
    f[13] = "45";
    f[29] = "9";
    f[30] = "41";
    f[31] = "7";
    f[32] = "Hilltop";
    f[35] = "13";
    f[36] = "12";
    const QByteArray record = f.join(' ');
    QTimer sender;
    QObject::connect(&sender, &QTimer::timeout, [&] {
        station.writeDatagram(record, QHostAddress(QStringLiteral("231.31.31.31")), 5302);
    });
    sender.start(300);
    for (int i = 0; i < 50 && !inside(window).dataStatus.hasRecord(); ++i)
        settle(100);
    inside(window).Timer1Timer();
    settle(1500);
    saveCaptioned(&window, out + QStringLiteral("-after-ok.png"));

    // The station stops: after a minute the LED says so.
    sender.stop();
    settle(400);
    inside(window).dataStatus.recordArrived(QDateTime::currentDateTime().addSecs(-61));
    inside(window).Timer1Timer();
    saveCaptioned(&window, out + QStringLiteral("-stopped.png"));

    QTimer::singleShot(500, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            saveCaptioned(box, out + QStringLiteral("-error.png"));
            box->close();
        }
    });
    MessageBoxErrorHandler handler;
    handler.showError(MulticastReceiver::bindFailureMessage(333, QStringLiteral("Permission denied")));
    return 0;
}
