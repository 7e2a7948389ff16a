// The peer of the start-up probe: a bare Qt main window with nothing in it,
// started, shown and left to settle the same way, printing the same figures.
//   QT_QPA_PLATFORM=offscreen build/bench/bare_window
#include "probeclock.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    probe::ShowWatcher watcher;
    QMainWindow window;
    window.resize(800, 600);
    window.installEventFilter(&watcher);
    window.show();
    QTimer::singleShot(1200, &app, [&] {
        std::printf("start_to_shown_ms %.1f\nresident_kib %ld\n",
                    (watcher.shownAt - probe::processStartSeconds()) * 1000.0, probe::residentKiB());
        app.quit();
    });
    return app.exec();
}
