#include "platform/apperror.h"
#include "viewer/mainform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The web engine, loaded only when a window first needs it, shares its
    // GL contexts with the application; that must be set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cirrova Skyglass"));
    // The main window's own close ends the program; hiding it to the tray
    // while the settings window closes must not.
    QApplication::setQuitOnLastWindowClosed(false);

    Tmainform window;
    window.show();
    return app.exec();
}
