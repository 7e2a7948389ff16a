// Start-up probe: starts the viewer as main.cpp does, and prints the time
// from process start to the main window's first showing, and the resident
// memory once the start has settled. Not a test; run it by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/startup_probe
#include "viewer/mainform.h"
#include "sidewindows/formgraphs.h"
#include "probeclock.h"
#include "viewer/mainstate.h"

#include <QApplication>
#include <QThreadPool>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cirrova Skyglass"));
    QApplication::setQuitOnLastWindowClosed(false);
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    probe::ShowWatcher watcher;
    Tmainform window;
    // As main.cpp: the graphs window, hidden, right after the main window
    // ("--without-graphs" leaves it out, to measure what it costs).
    std::unique_ptr<TFormgraphs> graphs;
    if (!app.arguments().contains(QStringLiteral("--without-graphs"))) {
        graphs = std::make_unique<TFormgraphs>();
        Formgraphs = graphs.get();
    }
    window.installEventFilter(&watcher);
    window.show();
    probe::reportWhenSettled(watcher);
    const int result = app.exec();
    Formgraphs = nullptr;
    return result;
}
