// Pictures of the whole screen with each of our windows open on it, as a
// user meets them on a small or scaled screen or under a desktop style: the
// main, settings, graphs, lightning, image, browser and movie windows, over
// fakes of the page view and the player. Where a window's content scrolls,
// a second picture shows it scrolled to its foot. Not a test; run it
// under Xvfb (the screen size, QT_SCALE_FACTOR and QT_STYLE_OVERRIDE are
// the user's) inside a private network namespace, since the main window
// starts the multicast listener.
//
//   reachshots [--font-pt N] [--dark] [--dark-style] OUT-PREFIX [WINDOW...]
//
// writes OUT-PREFIX-WINDOW.png and, where it scrolls, OUT-PREFIX-WINDOW-end.png.
#include "../support/mediaenv.h"
#include "../viewer/viewertestenv.h"
#include "desktoplook.h"
#include "viewer/formunits.h"
#include "sidewindows/formgraphs.h"
#include "sidewindows/formimageview.h"
#include "sidewindows/formnexstorm.h"
#include "sidewindows/formweb.h"
#include "sidewindows/formwebcam.h"

#include <QApplication>
#include <QPainter>
#include <QWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <cstdio>

namespace {

// The screen as it shows the window. Under a bare X server some windows
// (the settings window, which the main window owns) never map: those are
// drawn at their place on a black screen, cut where the screen ends.
void shootScreen(QWidget *window, const QString &path)
{
    settle(600);
    QScreen *screen = QGuiApplication::primaryScreen();
    QPixmap shot = screen->grabWindow(0);
    if (!window->windowHandle() || !window->windowHandle()->isExposed()) {
        shot = QPixmap(screen->geometry().size() * shot.devicePixelRatio());
        shot.setDevicePixelRatio(screen->devicePixelRatio());
        shot.fill(Qt::black);
        QPainter p(&shot);
        p.drawPixmap(window->pos() - screen->geometry().topLeft(), window->grab());
    }
    if (!shot.save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// The window, then, where it scrolls, the window scrolled to its foot.
void shoot(QWidget *window, const QString &prefix, const QString &name)
{
    window->raise();
    window->activateWindow();
    shootScreen(window, prefix + QLatin1Char('-') + name + QStringLiteral(".png"));
    bool scrolled = false;
    for (QScrollArea *s : window->findChildren<QScrollArea *>()) {
        QScrollBar *bar = s->verticalScrollBar();
        if (bar->isVisible() && bar->maximum() > 0) {
            bar->setValue(bar->maximum());
            scrolled = true;
        }
    }
    if (scrolled)
        shootScreen(window, prefix + QLatin1Char('-') + name + QStringLiteral("-end.png"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    DesktopLook look;
    // The desktop's options, then the prefix, then the windows to take.
    QStringList names;
    const QStringList args = QApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--font-pt") && i + 1 < args.size())
            look.fontPt = args[++i].toInt();
        else if (args[i] == QLatin1String("--dark"))
            look.dark = true;
        else if (args[i] == QLatin1String("--dark-style"))
            look.darkStyle = true;
        else if (look.out.isEmpty())
            look.out = args[i];
        else
            names << args[i];
    }
    if (look.out.isEmpty()) {
        std::fprintf(stderr, "usage: reachshots [--font-pt N] [--dark] [--dark-style] OUT-PREFIX [WINDOW...]\n");
        return 2;
    }
    look.apply();
    if (names.isEmpty())
        names = {QStringLiteral("main"), QStringLiteral("settings"), QStringLiteral("graphs"),
                 QStringLiteral("lightning"), QStringLiteral("imageview"), QStringLiteral("browser"),
                 QStringLiteral("movie")};
    for (const QString &name : std::as_const(names)) {
        if (name == QLatin1String("main") || name == QLatin1String("settings")) {
            ViewerTestEnv env;
            Tmainform *w = env.start();
            if (name == QLatin1String("settings")) {
                Formunits->show();
                shoot(Formunits, look.out, name);
                Formunits->hide();
            } else {
                shoot(w, look.out, name);
            }
            continue;
        }
        MediaEnv env;
        std::unique_ptr<QWidget> w;
        if (name == QLatin1String("graphs"))
            w = std::make_unique<TFormgraphs>();
        else if (name == QLatin1String("lightning"))
            w = std::make_unique<TFormnexstorm>();
        else if (name == QLatin1String("imageview"))
            w = std::make_unique<TFormimageview>();
        else if (name == QLatin1String("browser"))
            w = std::make_unique<TFormweb>();
        else
            w = std::make_unique<TFormwebcam>();
        w->show();
        shoot(w.get(), look.out, name);
    }
    return 0;
}
