// The program as a station owner leaves it running for a day, driven by
// timers instead of a hand: the custom screen open for the first half of the
// run (its tag exchange every 5 s against answers the station would have
// left), then the graphs window shown and one of its span buttons pressed
// once a minute. Records come from outside (bench/longrun.sh sends them);
// the script samples this process's CPU and memory from /proc.
//
//   longrun_driver SECONDS PROGRAM-FOLDER
//
// Prints one line per phase change with the seconds since start, for the
// script to line its samples up with. Run it only inside a private network
// namespace whose multicast route points at loopback.
#include "historytestdata.h"
#include "customscreen/tagexchange.h"
#include "mainformaccess.h"
#include "viewer/mainform.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "graphsaccess.h"
#include "ui_formgraphs.h"
#include "shared/viewerstate.h"
#include "viewer/mainstate.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

QElapsedTimer clock0;

void mark(const char *what)
{
    std::printf("%.1f %s\n", clock0.elapsed() / 1000.0, what);
    std::fflush(stdout);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SECONDS PROGRAM-FOLDER\n", argv[0]);
        return 2;
    }
    const int seconds = std::atoi(argv[1]);
    const QString program = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    if (seconds < 20) {
        std::fprintf(stderr, "at least 20 seconds\n");
        return 2;
    }
    clock0.start();
    setExecutableFolderOverride(program);
    writeFile(program + QLatin1Char('/') + QLatin1String(historyDataName), historyDataBytes(*realisticHistory()));
    writeFile(program + QLatin1Char('/') + QLatin1String(historyExtraName), historyExtraBytes(*realisticSolar()));
    // Three tags with the answers the station program would have written.
    const char *answers[] = {"12.4 C", "1013.2 hPa", "SW 14 km/h"};
    for (int n = 1; n <= 3; ++n)
        writeFile(program + QLatin1Char('/') + answerFileName(n), QByteArray(answers[n - 1]) + "\r\n");

    Tmainform window;
    viewerIni->writeString(QStringLiteral("graphs"), QStringLiteral("datalocation"), program + QLatin1Char('/'));
    const char *tags[] = {"%temp%", "%baro%", "%wdirection% %avgspd%"};
    for (int n = 1; n <= 3; ++n)
        viewerIni->writeString(QStringLiteral("custom viewclient"), QStringLiteral("cust tag%1 string").arg(n),
                               QString::fromLatin1(tags[n - 1]));
    TFormgraphs graphs;
    Formgraphs = &graphs;
    window.show();
    mark("started");

    const int half = seconds * 1000 / 2;
    QTimer spans;
    spans.setInterval(60 * 1000);
    int next = 0;
    QObject::connect(&spans, &QTimer::timeout, [&] {
        Ui::TFormgraphs *g = inside(graphs).ui;
        QToolButton *buttons[] = {g->SpeedButton1, g->SpeedButton2, g->SpeedButton3, g->SpeedButton4,
                                  g->SpeedButton5, g->SpeedButton6, g->SpeedButton7, g->SpeedButton8};
        buttons[next++ % 8]->click();
        mark("span");
    });
    QTimer::singleShot(2000, &window, [&] {
        // Closed as the user would, from inside its own modal loop.
        QTimer::singleShot(half - 2000, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        mark("custom screen open");
        inside(window).ToolButton13->trigger();
        mark("custom screen closed");
        inside(window).ToolButton3->trigger();
        mark("graphs open");
        spans.start();
    });
    QTimer::singleShot(seconds * 1000, &app, [&spans] {
        spans.stop();
        mark("end");
        QApplication::quit();
    });
    const int result = app.exec();
    graphs.hide();
    Formgraphs = nullptr;
    return result;
}
