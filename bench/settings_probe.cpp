// Settings window probe: starts the viewer as main.cpp does, waits until
// the start has settled, then times the settings window's showing (which
// loads every setting into its controls) and its "OK" (which writes them
// all). Prints both in milliseconds. Not a test; run it by hand, with the
// settings file to measure in XDG_CONFIG_HOME:
//   QT_QPA_PLATFORM=offscreen scripts/in-private-network.sh build/bench/settings_probe
#include "unitsaccess.h"
#include "viewer/mainform.h"
#include "viewer/mainstate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cirrova Skyglass"));
    QApplication::setQuitOnLastWindowClosed(false);
    Tmainform window;
    window.show();
    QTimer::singleShot(1500, &app, [] {
        if (!Formunits) {
            std::printf("no settings window\n");
            QCoreApplication::exit(1);
            return;
        }
        QElapsedTimer clock;
        clock.start();
        Formunits->show();
        QCoreApplication::processEvents();
        const double shown = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        inside(Formunits).BitBtn1Click();
        QCoreApplication::processEvents();
        const double ok = double(clock.nsecsElapsed()) / 1e6;
        std::printf("settings_shown_ms %.1f\nsettings_ok_ms %.1f\n", shown, ok);
        QCoreApplication::quit();
    });
    return app.exec();
}
