// The peer of the start-up probe: a bare Qt main window with nothing in it,
// started, shown and left to settle the same way, printing the same figures.
//   QT_QPA_PLATFORM=offscreen build/bench/bare_window
#include "probeclock.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    probe::ShowWatcher watcher;
    QMainWindow window;
    window.resize(800, 600);
    window.installEventFilter(&watcher);
    window.show();
    probe::reportWhenSettled(watcher);
    return app.exec();
}
