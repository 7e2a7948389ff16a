// Pictures of the graphs window drawn from a generated month of history (a
// diurnal temperature cycle, a front passing with a shower), for looking at.
// Not a test; run it under Xvfb inside a private network namespace (the main
// window, which the settings window needs, starts the multicast listener).
//
//   graphshots [--font-pt N] [--dark] OUT-PREFIX
//
// writes OUT-PREFIX-{metric,imperial}-{24h,31d}.png, and OUT-PREFIX-nodata.png
// before a data folder is chosen.
#include "../support/historytestdata.h"
#include "viewer/formunits.h"
#include "viewer/mainform.h"
#include "instruments/trendrecorder.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "../support/graphsaccess.h"
#include "ui_formgraphs.h"
#include "ui_formunits.h"
#include "shared/viewerstate.h"
#include "viewer/mainstate.h"
#include "desktoplook.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DesktopLook look;
    look.out = QStringLiteral("/tmp/graphs");
    look.parse(app.arguments().mid(1));
    look.apply();
    const QString prefix = look.out;
    ToolFolders folders;
    const QTemporaryDir &program = folders.program;
    for (const auto &[name, bytes] : {std::pair{historyDataName, historyDataBytes(*realisticHistory())},
                                      std::pair{historyExtraName, historyExtraBytes(*realisticSolar())}}) {
        QFile f(program.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    Tmainform window;
    window.show();
    QTest::qWait(200);
    {
        TFormgraphs empty;
        Formgraphs = &empty;
        empty.show();
        QTest::qWait(300);
        empty.grab().save(prefix + QStringLiteral("-nodata.png"));
        Formgraphs = nullptr;
    }
    viewerIni->writeString(QStringLiteral("graphs"), QStringLiteral("datalocation"), program.path() + QStringLiteral("/"));
    viewerIni->writeString(QStringLiteral("New units"), QStringLiteral("plot solar"), QStringLiteral("yes"));
    TFormgraphs graphs;
    Formgraphs = &graphs;
    for (bool imperial : {false, true}) {
        Ui::TFormunits *u = Formunits->ui;
        (imperial ? u->tempinfaren : u->tempincelsius)->setChecked(true);
        (imperial ? u->windinmph : u->windinkmh)->setChecked(true);
        (imperial ? u->rainininches : u->raininmm)->setChecked(true);
        (imperial ? u->baroininches : u->baroinhpa)->setChecked(true);
        graphs.show();
        Ui::TFormgraphs *g = inside(graphs).ui;
        for (auto [button, tag] : {std::pair{g->SpeedButton4, "24h"}, std::pair{g->SpeedButton8, "31d"}}) {
            button->click();
            for (TrendRecorder *c : {g->AbTrendnew1, g->AbTrendnew2, g->AbTrendnew3})
                c->setCursorRecord(300);
            QTest::qWait(300);
            graphs.grab().save(QStringLiteral("%1-%2-%3.png").arg(prefix, imperial ? "imperial" : "metric", tag));
        }
        graphs.hide();
    }
    Formgraphs = nullptr;
    return 0;
}
