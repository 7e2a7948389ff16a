// Start-up probe: starts the viewer as main.cpp does, and prints the time
// from process start to the main window's first showing, and the resident
// memory once the start has settled. Not a test; run it by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/startup_probe
#include "mainform.h"
#include "sidewindows/formgraphs.h"
#include "viewerstate.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <ctime>
#include <unistd.h>

namespace {
// Seconds since boot at which this process started (/proc/self/stat, field 22).
double processStartSeconds()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
}

double uptimeSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

class ShowWatcher : public QObject
{
public:
    double shownAt = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show && shownAt == 0)
            shownAt = uptimeSeconds();
        return false;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cirrova Skyglass"));
    QApplication::setQuitOnLastWindowClosed(false);
    ShowWatcher watcher;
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
    // Settled: after the first paint and the first second of timers.
    QTimer::singleShot(1200, &app, [&] {
        std::printf("start_to_shown_ms %.1f\nresident_kib %ld\n",
                    (watcher.shownAt - processStartSeconds()) * 1000.0, residentKiB());
        app.quit();
    });
    const int result = app.exec();
    Formgraphs = nullptr;
    return result;
}
