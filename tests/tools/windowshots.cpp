// Pictures of our windows and of the dialogs they open, for looking at how
// they come out on a given desktop: a desktop font size, a dark palette, a
// scale factor (QT_SCALE_FACTOR) or a font dpi (QT_FONT_DPI). Not a test;
// run it under Xvfb, inside a private network namespace, since the main
// window starts the multicast listener.
//
//   windowshots [--font-pt N] [--dark] OUT-PREFIX
//
// writes OUT-PREFIX-main.png, -settings-1.png ... -settings-7.png,
// -file.png, -colour.png, -message.png, -custom.png (the custom screen
// with a few tags answered, a picture and the clock), -custom-editing.png
// (texts before and after, the tag picker open on a label, two pictures,
// the web panel on a local page, the clock; taken from the screen, where
// the page view's drawing is), -font.png and -lightning.png.
#include "../support/customaccess.h"
#include "../support/nexstormaccess.h"
#include "viewer/formunits.h"
#include "instruments/trendrecorder.h"
#include "platform/inifile.h"
#include "sidewindows/formnexstorm.h"
#include "ui_formnexstorm.h"
#include "viewer/mainform.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "ui_formunits.h"
#include "shared/viewerstate.h"
#include "viewer/mainstate.h"
#include "desktoplook.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QFile>
#include <QPainter>
#include <QtEndian>
#include <cmath>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Writes the widget's own rendering (not the screen) to path, printing the path on stdout when it
// is written and a message on stderr when it is not.
void save(QWidget *w, const QString &path)
{
    // Runs pending events first, so a page switch, focus change or layout made just before the
    // call is drawn in the picture.
    QApplication::processEvents();
    if (!w->grab().save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// Grabs the dialog the next call opens, then cancels it.
void grabNextDialog(const QString &path)
{
    // The timer is set before the call that opens the dialog, so it fires from the event loop that
    // runs while that dialog is up; if no modal widget is active after 400 ms, nothing is grabbed
    // or closed.
    QTimer::singleShot(400, [path] {
        if (QWidget *d = QApplication::activeModalWidget()) {
            save(d, path);
            d->close();
        }
    });
}

// The custom screen as a user has laid it out, with the station's answers in place.
void shootCustomScreen(const QString &folder, const QString &path)
{
    // The answer files below are written under this folder; shootCustomEditing relies on it
    // existing, since it only sets the path again.
    customFolder = folder + QStringLiteral("/custom/");
    QDir().mkpath(customFolder);
    const QString section = QStringLiteral("custom viewclient");
    // Every setting goes into the "custom viewclient" section of viewerIni.
    auto set = [&](const QString &key, const QString &value) { viewerIni->writeString(section, key, value); };
    // Entry n-1 feeds the keys of tag n. The degree answer is split into two literals because C
    // would otherwise be read as one more hex digit of the \xb0 escape.
    const struct
    {
        const char *tag, *before, *after, *answer, *font;
    } slots_[] = {
        {"%time%", "Time", "", "14:32", "0 -16 Arial 0 96 12 ynnn"},
        {"%temp%", "Temperature", "", "17.4\xb0" "C", "255 -16 Arial 0 96 12 nnnn"},
        {"%hum%", "Humidity", "%", "63", "32768 -16 Arial 0 96 12 nnnn"},
        {"%sunrise%", "Sunrise", "", "06:48", "-16777208 -13 Times New Roman 0 96 10 nynn"},
        {"%weatherreport%", "", "", "", "0 -13 Arial 0 96 10 nnnn"},
    };
    // Tags are numbered from 1, hence the n - 1 index into the table.
    for (int n = 1; n <= 5; ++n) {
        const auto &s = slots_[n - 1];
        set(QStringLiteral("cust tag%1 string").arg(n), QString::fromLatin1(s.tag));
        set(QStringLiteral("cust tag%1 string before").arg(n), QString::fromLatin1(s.before));
        set(QStringLiteral("cust tag%1 string after").arg(n), QString::fromLatin1(s.after));
        set(QStringLiteral("cust tag%1 font value").arg(n), QString::fromLatin1(s.font));
        set(QStringLiteral("custtag%1 vis").arg(n), QStringLiteral("yes"));
        // An empty answer writes no file, so the last tag is laid out with nothing answered for
        // it.
        if (*s.answer) {
            // Answer files end in CR LF, as the station program leaves them.
            QFile f(customFolder + QStringLiteral("viewercustomtempout%1.txt").arg(n));
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray(s.answer) + "\r\n");
        }
    }
    set(QStringLiteral("cust tag24 string"), QStringLiteral("%stationname%"));
    set(QStringLiteral("cust tag24 font value"), QStringLiteral("65535 -24 Arial 0 96 18 ynnn"));
    set(QStringLiteral("custtag24 vis"), QStringLiteral("yes"));
    {
        // Tag 24 gets its own answer file, with the same naming and line ending as tags 1 to 5.
        QFile f(customFolder + QStringLiteral("viewercustomtempout24.txt"));
        if (f.open(QIODevice::WriteOnly))
            f.write("Harbour Hill weather\r\n");
    }
    // A smooth gradient with every channel within 0..255: pixel (0,0) is (40,90,200) and pixel
    // (239,119) is (159,209,121).
    QImage picture(240, 120, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(40 + x / 2, 90 + y, 200 - x / 3));
    // Saved beside the custom folder, not inside it; its path and place are stored as image 2.
    picture.save(folder + QStringLiteral("/sky.bmp"), "BMP");
    set(QStringLiteral("last image2 name"), folder + QStringLiteral("/sky.bmp"));
    set(QStringLiteral("image2 vis"), QStringLiteral("yes"));
    set(QStringLiteral("last image2 left"), QStringLiteral("560"));
    set(QStringLiteral("last image2 top"), QStringLiteral("260"));
    set(QStringLiteral("clock vis"), QStringLiteral("yes"));
    set(QStringLiteral("last clock left"), QStringLiteral("780"));
    set(QStringLiteral("last custtag24 width"), QStringLiteral("330"));
    set(QStringLiteral("last custtag24 height"), QStringLiteral("34"));
    set(QStringLiteral("back colour"), QStringLiteral("14739440"));
    set(QStringLiteral("last window width"), QStringLiteral("900"));
    set(QStringLiteral("last window height"), QStringLiteral("700"));
    // Built only after every setting and file is in place, so whatever it reads as it starts finds
    // them.
    TFormcustom2 screen;
    screen.show();
    QApplication::processEvents();
    save(&screen, path);
    screen.close();
}

// The custom screen while it is being edited: the picker open over a
// label, the web panel on a page from disk.
void shootCustomEditing(const QString &folder, const QString &path)
{
    // No mkpath here: shootCustomScreen, called just before in main, has already made this folder.
    customFolder = folder + QStringLiteral("/custom/");
    const QString section = QStringLiteral("custom viewclient");
    auto set = [&](const QString &key, const QString &value) { viewerIni->writeString(section, key, value); };
    set(QStringLiteral("cust tag3 string"), QStringLiteral("%baro%"));
    set(QStringLiteral("cust tag3 string before"), QStringLiteral("Pressure"));
    set(QStringLiteral("cust tag3 string after"), QStringLiteral("hPa, steady"));
    set(QStringLiteral("custtag3 vis"), QStringLiteral("yes"));
    {
        // Replaces the answer the previous shot left for tag 3, to match its new before and after
        // texts.
        QFile f(customFolder + QStringLiteral("viewercustomtempout3.txt"));
        if (f.open(QIODevice::WriteOnly))
            f.write("1016.2\r\n");
    }
    QImage sun(90, 90, QImage::Format_RGB32);
    sun.fill(QColor(250, 220, 90));
    {
        // The painter is scoped so its painting ends before the image is saved.
        QPainter p(&sun);
        p.setBrush(QColor(240, 150, 30));
        p.drawEllipse(15, 15, 60, 60);
    }
    sun.save(folder + QStringLiteral("/sun.bmp"), "BMP");
    set(QStringLiteral("last image1 name"), folder + QStringLiteral("/sun.bmp"));
    set(QStringLiteral("image1 vis"), QStringLiteral("yes"));
    set(QStringLiteral("last image1 left"), QStringLiteral("640"));
    set(QStringLiteral("last image1 top"), QStringLiteral("120"));
    set(QStringLiteral("last image1 width"), QStringLiteral("90"));
    set(QStringLiteral("last image1 height"), QStringLiteral("90"));
    // A local page for the web panel, so no network is needed.
    const QString page = folder + QStringLiteral("/forecast.html");
    {
        QFile f(page);
        if (f.open(QIODevice::WriteOnly))
            f.write("<html><body style='font-family:sans-serif;background:#eef4fa'><h2>Forecast</h2>"
                    "<p>Fine, north-westerly 15 knots, easing tonight.</p><ul><li>Sat 19/11</li>"
                    "<li>Sun 21/12</li></ul></body></html>");
    }
    set(QStringLiteral("last view web"), page);
    set(QStringLiteral("web vis"), QStringLiteral("yes"));
    set(QStringLiteral("last web left"), QStringLiteral("20"));
    set(QStringLiteral("last web top"), QStringLiteral("40"));
    set(QStringLiteral("last web width"), QStringLiteral("400"));
    set(QStringLiteral("last web height"), QStringLiteral("200"));
    set(QStringLiteral("last image2 left"), QStringLiteral("60"));
    set(QStringLiteral("last image2 top"), QStringLiteral("300"));
    set(QStringLiteral("last window left"), QStringLiteral("0"));
    set(QStringLiteral("last window top"), QStringLiteral("0"));
    set(QStringLiteral("last window width"), QStringLiteral("1000"));
    set(QStringLiteral("last window height"), QStringLiteral("760"));
    TFormcustom2 screen;
    screen.show();
    // Opens the tag picker over a label before the wait, so it is up when the screen is captured.
    inside(screen).Setthetagtouse1Click(4);
    // The page view draws in its own time.
    QElapsedTimer wait;
    // Events run for four seconds in slices of at most 50 ms, giving the page view time to draw.
    wait.start();
    while (wait.elapsed() < 4000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // The frame geometry includes the window decorations; grabbing window 0 copies that region of
    // the whole screen, so the picker and the page view's drawing are in the picture.
    const QRect frame = screen.frameGeometry();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(),
                                                                      frame.height());
    if (!shot.save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
    screen.close();
}

// The lightning window over generated files: a few hundred strikes of every
// age class, a map with a plain background, and an evening of counts.
void shootLightning(QWidget *owner, const QString &folder, const QString &path)
{
    // Strike file: a header line, then one ^-prefixed record per strike with time, date, bearing
    // and distance.
    QByteArray strikes("NexStorm strike log\r\n");
    const QTime now = QTime::currentTime();
    for (int i = 0; i < 400; ++i) {
        // Ages step by 37 s and wrap at 4200 s: i = 1 gives 37 s, i = 114 gives 4218 % 4200 = 18
        // s.
        const int age = (i * 37) % 4200; // seconds: up to 175 units of 24 s
        const QTime t = now.addSecs(-age);
        // Bearings run from 200.0 to 319.9 and distances from 8.5 to 47.5.
        strikes += "^" + t.toString("HH:mm:ss").toLatin1() + " 12/12/2026 0 "
            + QByteArray::number(200 + (i * 7) % 120) + "." + QByteArray::number(i % 10) + " "
            + QByteArray::number(8 + (i * 13) % 40) + ".5 0 0 \r\n";
    }
    // folder must end in a slash; main passes program.path() + "/".
    QFile f(folder + "nexstorm.txt");
    if (f.open(QIODevice::WriteOnly))
        f.write(strikes);
    f.close();

    // A grey map with a blue line and a marked, labelled point, saved as map.bmp.
    QImage map(300, 300, QImage::Format_RGB32);
    map.fill(QColor(192, 192, 192));
    {
        QPainter p(&map);
        p.setPen(QPen(QColor(0, 160, 255), 2));
        p.drawPolyline(QPolygon({QPoint(20, 280), QPoint(80, 200), QPoint(90, 120), QPoint(160, 60),
                                 QPoint(280, 30)}));
        p.setPen(Qt::white);
        p.drawText(QPoint(150, 150), QStringLiteral("Hilltop"));
        p.drawEllipse(QPoint(146, 146), 3, 3);
    }
    map.save(folder + "map.bmp");

    // Count records are 24 bytes: a little-endian double day number at offset 0, a little-endian
    // quint16 count at offset 8, the rest zero.
    QByteArray counts;
    // Days since 30 December 1899 plus 0.75, so the first record falls at 18:00 today.
    const double start = QDate(1899, 12, 30).daysTo(QDate::currentDate()) + 18 / 24.0;
    for (int i = 0; i < 800; ++i) {
        char rec[24] = {};
        // Each record is one minute (1/1440 day) after the last, so 800 records cover a little
        // over thirteen hours.
        qToLittleEndian<double>(start + i / 1440.0, rec);
        // A sine hump plus 0..89 of noise: i = 141 gives about 700 + 4371 % 90 = 751. Past i ≈ 283
        // the sine is negative and clamps to 0, leaving only the noise; the largest value stays
        // below 800, well within quint16.
        const double wave = std::max(0.0, std::sin(i / 90.0)) * 700 + (i * 31) % 90;
        qToLittleEndian<quint16>(quint16(wave), rec + 8);
        counts.append(rec, 24);
    }
    QFile c(folder + "graphdata5.inf");
    if (c.open(QIODevice::WriteOnly))
        c.write(counts);
    c.close();

    // The window is pointed at the generated strikes, map and count folder.
    viewerIni->writeString("nexstorm", "filename", folder + "nexstorm.txt");
    viewerIni->writeString("nexstorm", "filename map", folder + "map.bmp");
    viewerIni->writeString("nexstorm", "map left", "120");
    viewerIni->writeString("nexstorm", "map top", "130");
    viewerIni->writeString("nexstorm", "y axis", "100");
    viewerIni->writeString("graphs", "datalocation", folder);
    // Parented to the main window, shown without a modal loop, and deleted here once the picture
    // is taken.
    auto *form = new TFormnexstorm(owner);
    form->show();
    // Sets the trend's cursor to record 700, inside the hump (about 708 strikes), and calls the
    // window's handler for it as a cursor move would.
    inside(form).ui->AbTrend2->setCursorRecord(700);
    inside(form).AbTrend2NewCursorPos(700);
    QApplication::processEvents();
    save(form, path);
    form->reject();
    delete form;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DesktopLook look;
    // If startLook returns false, the program exits with code 2 before any window is made.
    if (!startLook(look, "windowshots"))
        return 2;
    const QString out = look.out;
    // Temporary folders whose program folder receives all generated files.
    ToolFolders folders;
    const QTemporaryDir &program = folders.program;
    // The custom screens and dialogs close one after another; without this, closing one of them
    // could end the program before every picture is taken. It ends through quit() instead.
    QApplication::setQuitOnLastWindowClosed(false);

    Tmainform window;
    window.show();
    // The whole sequence runs once, 300 ms after the event loop starts, so the main window is up
    // and drawn.
    QTimer::singleShot(300, [&] {
        window.activateWindow();
        window.findChild<QWidget *>(QStringLiteral("Button2"))->setFocus(Qt::TabFocusReason);
        save(&window, out + QStringLiteral("-main.png"));
        Formunits->show();
        Formunits->activateWindow();
        // On each page a control holds the focus, to show that it is seen.
        Ui::TFormunits *u = Formunits->ui;
        // One control per settings page, in page order; a page past the seventh would get no
        // focused control.
        QWidget *focused[] = {u->windinmph, u->Button2, u->SpinEdittempgaugemin, u->portedit, u->CheckBox3,
                              u->SpeedButton6, u->SpinEditport2};
        for (int page = 0; page < Formunits->ui->PageControl1->count(); ++page) {
            Formunits->ui->PageControl1->setCurrentIndex(page);
            if (page < int(std::size(focused)))
                focused[page]->setFocus(Qt::TabFocusReason);
            save(Formunits, out + QStringLiteral("-settings-%1.png").arg(page + 1));
        }
        // Leaves the second page showing beneath the dialogs that follow.
        Formunits->ui->PageControl1->setCurrentIndex(1);
        grabNextDialog(out + QStringLiteral("-file.png"));
        dialogs().openFile(Formunits, QString(), QString(), QString());
        grabNextDialog(out + QStringLiteral("-colour.png"));
        dialogs().colour(Formunits, QColor(255, 80, 60));
        grabNextDialog(out + QStringLiteral("-message.png"));
        dialogs().message(&window, QStringLiteral("Unable to write to /tmp/example/crvviewer.ini"));
        // The custom screens go after the message box, with its file, colour and message grabs
        // already done.
        shootCustomScreen(program.path(), out + QStringLiteral("-custom.png"));
        shootCustomEditing(program.path(), out + QStringLiteral("-custom-editing.png"));
        grabNextDialog(out + QStringLiteral("-font.png"));
        dialogs().font(&window, QFont(QStringLiteral("DejaVu Sans"), 12), QColor(200, 30, 30));
        // The trailing slash is added because shootLightning appends file names directly.
        shootLightning(&window, program.path() + QStringLiteral("/"), out + QStringLiteral("-lightning.png"));
        // Ends app.exec(), so main returns once the last picture is written.
        QApplication::quit();
    });
    return app.exec();
}
