// Pictures of the custom screen as a user meets it, for looking at: not a
// test. Run under Xvfb (menus are grabbed from the screen):
//
//   customshots [--font-pt N] [--dark] OUT-PREFIX
//
// writes OUT-PREFIX-late-failure.png (opened with a web address from
// Windows and a request file that cannot be written: the layout loaded),
// -late-failure-reopened.png (a label moved there, closed, opened again:
// the layout was saved), -scroll.png and -scroll-far.png (a label far
// beyond the window, with the scroll bars, then scrolled to it), and
// -empty-picture.png (a new user's pictures as empty frames, one with its
// menu open), -web-menu.png (a right click on the web panel's page opens the
// screen's menu). The messages the screen showed are printed.
#include "../support/customaccess.h"
#include "desktoplook.h"
#include "platform/apperror.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/picturebox.h"
#include "ui_formcustom2.h"
#include "shared/viewerstate.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>

namespace {
// Prints each message the screen raises to stdout instead of showing it, so the run never blocks
// on a message box and the messages end up in the tool's output.
class PrintingErrorHandler : public ErrorHandler
{
public:
    void showError(const QString &message) override { std::printf("message: %s\n", qPrintable(message)); }
};

// Takes the picture from the screen rather than from the widget, so open popup menus, which are
// windows of their own, appear in it. The 300 ms settle lets layout and painting finish first.
void grab(QWidget *w, const QString &path)
{
    settle(300);
    // Unites the frame with the client area mapped to global coordinates, so the grab covers both
    // even when the frame geometry reports no decoration.
    const QRect frame = w->frameGeometry().united(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(),
                                                                      frame.height());
    if (!shot.save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// Every setting goes to the "custom viewclient" section of whichever IniFile viewerIni points at,
// so a block must set viewerIni before calling this.
void set(const QString &key, const QString &value)
{
    viewerIni->writeString(QStringLiteral("custom viewclient"), key, value);
}

// Writes one value, ended by CRLF, into the numbered file in customFolder; if the file cannot be
// opened it is skipped without a message.
void answer(int slot, const QByteArray &value)
{
    QFile f(customFolder + QStringLiteral("viewercustomtempout%1.txt").arg(slot));
    if (f.open(QIODevice::WriteOnly))
        f.write(value + "\r\n");
}

// Each row gives a tag string, the caption placed before it, and the value written to that tag's
// numbered file. For example, n = 2 sets "cust tag2 string" to %temp%, its caption to "Outside",
// and writes "12.5 C" to viewercustomtempout2.txt.
void setLabels()
{
    const char *tags[][3] = {{"%time%", "Time", "22:47"}, {"%temp%", "Outside", "12.5 C"}, {"%hum%", "Humidity", "81 %"}};
    for (int n = 1; n <= 3; ++n) {
        set(QStringLiteral("cust tag%1 string").arg(n), QString::fromLatin1(tags[n - 1][0]));
        set(QStringLiteral("cust tag%1 string before").arg(n), QString::fromLatin1(tags[n - 1][1]));
        set(QStringLiteral("custtag%1 vis").arg(n), QStringLiteral("yes"));
        set(QStringLiteral("cust tag%1 font value").arg(n), QStringLiteral("128 -16 DejaVu Sans 0 96 12 ynnn"));
        answer(n, tags[n - 1][2]);
    }
    set(QStringLiteral("clock vis"), QStringLiteral("yes"));
    set(QStringLiteral("last clock left"), QStringLiteral("420"));
    set(QStringLiteral("last clock top"), QStringLiteral("10"));
    set(QStringLiteral("custtag24 vis"), QStringLiteral("yes"));
    set(QStringLiteral("cust tag24 string"), QStringLiteral("%date%"));
    set(QStringLiteral("last custtag24 left"), QStringLiteral("40"));
    set(QStringLiteral("last custtag24 top"), QStringLiteral("60"));
    // Tag 24 shows %date% and takes its value from file 24, matching its tag number just as tags 1
    // to 3 do.
    answer(24, "13/12");
    set(QStringLiteral("last window left"), QStringLiteral("0"));
    set(QStringLiteral("last window top"), QStringLiteral("0"));
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    DesktopLook look;
    // startLook has already printed the usage line when it fails; exit code 2 marks a bad command
    // line.
    if (!startLook(look, "customshots"))
        return 2;
    const QString out = look.out;
    QTemporaryDir config;
    QTemporaryDir program;
    // Settings and the program folder point into temporary folders, so no picture run reads or
    // writes the user's real settings.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    setExecutableFolderOverride(program.path());
    PrintingErrorHandler errors;
    // The handler lives on main's stack, so it is removed again at the end before it goes out of
    // scope.
    setErrorHandler(&errors);

    // A layout from Windows whose late steps fail.
    {
        IniFile ini(program.path() + QStringLiteral("/crvviewer.ini"));
        // viewerIni is a global pointer to this local IniFile; it is reset to null at the end of
        // the block, before ini is destroyed.
        viewerIni = &ini;
        customFolder = program.path() + QStringLiteral("/custom/");
        dataFolder = program.path() + QStringLiteral("/data/");
        QDir().mkpath(customFolder);
        QDir().mkpath(dataFolder);
        setLabels();
        set(QStringLiteral("last view web"), QStringLiteral("C:\\crvhome\\webfiles\\page.htm"));
        set(QStringLiteral("last window width"), QStringLiteral("640"));
        set(QStringLiteral("last window height"), QStringLiteral("420"));
        // A folder in the place of request file 2 makes writing that file fail, producing the late
        // failure this picture shows.
        QDir().mkdir(customFolder + QStringLiteral("viewercustomtemp2.txt"));
        {
            TFormcustom2 screen;
            screen.show();
            // The label is moved after show and before close, so the stored position printed below
            // tells whether closing saved the layout despite the failure; -1 means the key was
            // never written.
            inside(screen).tagLabel(3)->move(360, 200);
            grab(&screen, out + QStringLiteral("-late-failure.png"));
            screen.close();
        }
        std::printf("stored: last custtag3 left=%d\n",
                    ini.readInteger(QStringLiteral("custom viewclient"), QStringLiteral("last custtag3 left"), -1));
        // A second screen opened on the same settings shows whether the moved label comes back at
        // its saved place.
        TFormcustom2 again;
        again.show();
        grab(&again, out + QStringLiteral("-late-failure-reopened.png"));
        again.close();
        viewerIni = nullptr;
    }

    // A label far beyond the window.
    {
        QTemporaryDir dir;
        IniFile ini(dir.path() + QStringLiteral("/crvviewer.ini"));
        viewerIni = &ini;
        customFolder = dir.path() + QStringLiteral("/");
        dataFolder = dir.path() + QStringLiteral("/");
        setLabels();
        set(QStringLiteral("last custtag2 left"), QStringLiteral("1300"));
        set(QStringLiteral("last custtag2 top"), QStringLiteral("950"));
        set(QStringLiteral("last window width"), QStringLiteral("600"));
        set(QStringLiteral("last window height"), QStringLiteral("400"));
        TFormcustom2 screen;
        screen.show();
        grab(&screen, out + QStringLiteral("-scroll.png"));
        QScrollArea *area = inside(screen).ui->scrollArea;
        // Setting both bars to their maximum scrolls to the far bottom-right corner, where the
        // distant label is.
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        grab(&screen, out + QStringLiteral("-scroll-far.png"));
        screen.close();
        viewerIni = nullptr;
    }

    // A new user's pictures.
    {
        QTemporaryDir dir;
        IniFile ini(dir.path() + QStringLiteral("/crvviewer.ini"));
        viewerIni = &ini;
        customFolder = dir.path() + QStringLiteral("/");
        dataFolder = dir.path() + QStringLiteral("/");
        set(QStringLiteral("image1 vis"), QStringLiteral("yes"));
        set(QStringLiteral("image2 vis"), QStringLiteral("yes"));
        set(QStringLiteral("last window width"), QStringLiteral("1000"));
        set(QStringLiteral("last window height"), QStringLiteral("700"));
        TFormcustom2 screen;
        screen.show();
        settle(200);
        PictureBox *one = inside(screen).picture(1);
        // The first picture menu is opened 20 pixels inside picture 1 so that it is on screen when
        // grabbed; it is hidden again before close.
        inside(screen).PopupMenuimage[0]->popup(one->mapToGlobal(QPoint(20, 20)));
        grab(&screen, out + QStringLiteral("-empty-picture.png"));
        inside(screen).PopupMenuimage[0]->hide();
        screen.close();
        // The stored size after close shows what a new user's empty picture leaves in the
        // settings, or -1 where nothing was written.
        std::printf("stored: last image1 width=%d height=%d\n",
                    ini.readInteger(QStringLiteral("custom viewclient"), QStringLiteral("last image1 width"), -1),
                    ini.readInteger(QStringLiteral("custom viewclient"), QStringLiteral("last image1 height"), -1));
        viewerIni = nullptr;
    }
    // A right click on the page in the web panel.
    {
        QTemporaryDir dir;
        IniFile ini(dir.path() + QStringLiteral("/crvviewer.ini"));
        viewerIni = &ini;
        customFolder = dir.path() + QStringLiteral("/");
        dataFolder = dir.path() + QStringLiteral("/");
        const QString page = dir.path() + QStringLiteral("/page.html");
        QFile f(page);
        if (f.open(QIODevice::WriteOnly))
            f.write("<html><body style='background:#dde'><h1>Station page</h1><p>A page on disk.</p></body></html>");
        f.close();
        set(QStringLiteral("last view web"), page);
        set(QStringLiteral("web vis"), QStringLiteral("yes"));
        set(QStringLiteral("last web left"), QStringLiteral("40"));
        set(QStringLiteral("last web top"), QStringLiteral("40"));
        set(QStringLiteral("last web width"), QStringLiteral("420"));
        set(QStringLiteral("last web height"), QStringLiteral("300"));
        set(QStringLiteral("last window width"), QStringLiteral("700"));
        set(QStringLiteral("last window height"), QStringLiteral("500"));
        TFormcustom2 screen;
        screen.show();
        // Four seconds gives the web engine time to load and draw the page from disk before it is
        // clicked.
        settle(4000);
        QWidget *target = nullptr;
        // The page view is found by class name among the web panel's children; the click goes to
        // its focus proxy when it has one, else to the view itself. If several views match, the
        // last one wins.
        for (QWidget *c : inside(screen).ui->Web->findChildren<QWidget *>())
            if (QByteArray(c->metaObject()->className()) == "QWebEngineView")
                target = c->focusProxy() ? c->focusProxy() : c;
        if (!target) {
            std::fprintf(stderr, "no page view found\n");
        } else {
            QTest::mouseClick(target, Qt::RightButton, {}, QPoint(100, 100));
            settle(1500);
            // Prints whether the right click reached the screen's own web menu rather than the
            // page's menu.
            std::printf("screen menu shown: %s\n", inside(screen).PopupMenuweb->isVisible() ? "yes" : "no");
            grab(&screen, out + QStringLiteral("-web-menu.png"));
            inside(screen).PopupMenuweb->hide();
        }
        screen.close();
        viewerIni = nullptr;
    }
    setErrorHandler(nullptr);
    return 0;
}
