#include "platform/apperror.h"
#include "sidewindows/formgraphs.h"
#include "viewer/mainform.h"
#include "viewer/mainstate.h"

#include <QApplication>
#include <QThreadPool>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cirrova Skyglass"));
    // The main window's own close ends the program; hiding it to the tray
    // while the settings window closes must not.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's raster engine splits tall fills and gradients over the global
    // thread pool; for instruments a few hundred pixels high, starting and
    // waking those threads costs more than the fill: without the cap the
    // start-up took about a tenth more CPU. We run no tasks of our own in
    // the pool, so one thread is all it needs.
    QThreadPool::globalInstance()->setMaxThreadCount(1);

    Tmainform window;
    // The graphs window lives for the whole run, hidden until its tool button.
    TFormgraphs graphs;
    Formgraphs = &graphs;
    window.show();
    const int result = app.exec();
    Formgraphs = nullptr;
    return result;
}
