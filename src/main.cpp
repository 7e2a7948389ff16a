#include "platform/apperror.h"
#include "sidewindows/formgraphs.h"
#include "viewer/mainform.h"
#include "viewer/viewerstate.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cirrova Skyglass"));
    // The main window's own close ends the program; hiding it to the tray
    // while the settings window closes must not.
    QApplication::setQuitOnLastWindowClosed(false);

    Tmainform window;
    // The graphs window lives for the whole run, hidden until its tool button.
    TFormgraphs graphs;
    Formgraphs = &graphs;
    window.show();
    const int result = app.exec();
    Formgraphs = nullptr;
    return result;
}
