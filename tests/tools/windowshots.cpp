// Pictures of our windows and of the dialogs they open, for looking at how
// they come out on a given desktop: a desktop font size, a dark palette, a
// scale factor (QT_SCALE_FACTOR) or a font dpi (QT_FONT_DPI). Not a test;
// run it under Xvfb, inside a private network namespace, since the main
// window starts the multicast listener.
//
//   windowshots [--font-pt N] [--dark] OUT-PREFIX
//
// writes OUT-PREFIX-main.png, -settings-1.png ... -settings-7.png,
// -file.png, -colour.png, -message.png and -custom.png (the custom screen
// with a few tags answered, a picture and the clock).
#include "customscreen/formcustom2.h"
#include "formunits.h"
#include "platform/inifile.h"
#include "mainform.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "ui_formunits.h"
#include "viewerstate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    p.setColor(QPalette::AlternateBase, QColor(53, 53, 56));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(60, 60, 64));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    p.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return p;
}

void save(QWidget *w, const QString &path)
{
    QApplication::processEvents();
    if (!w->grab().save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// Grabs the dialog the next call opens, then cancels it.
void grabNextDialog(const QString &path)
{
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
    customFolder = folder + QStringLiteral("/custom/");
    QDir().mkpath(customFolder);
    const QString section = QStringLiteral("custom viewclient");
    auto set = [&](const QString &key, const QString &value) { viewerIni->writeString(section, key, value); };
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
    for (int n = 1; n <= 5; ++n) {
        const auto &s = slots_[n - 1];
        set(QStringLiteral("cust tag%1 string").arg(n), QString::fromLatin1(s.tag));
        set(QStringLiteral("cust tag%1 string before").arg(n), QString::fromLatin1(s.before));
        set(QStringLiteral("cust tag%1 string after").arg(n), QString::fromLatin1(s.after));
        set(QStringLiteral("cust tag%1 font value").arg(n), QString::fromLatin1(s.font));
        set(QStringLiteral("custtag%1 vis").arg(n), QStringLiteral("yes"));
        if (*s.answer) {
            QFile f(customFolder + QStringLiteral("viewercustomtempout%1.txt").arg(n));
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray(s.answer) + "\r\n");
        }
    }
    set(QStringLiteral("cust tag24 string"), QStringLiteral("%stationname%"));
    set(QStringLiteral("cust tag24 font value"), QStringLiteral("65535 -24 Arial 0 96 18 ynnn"));
    set(QStringLiteral("custtag24 vis"), QStringLiteral("yes"));
    {
        QFile f(customFolder + QStringLiteral("viewercustomtempout24.txt"));
        if (f.open(QIODevice::WriteOnly))
            f.write("Harbour Hill weather\r\n");
    }
    QImage picture(240, 120, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(40 + x / 2, 90 + y, 200 - x / 3));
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
    TFormcustom2 screen;
    screen.show();
    QApplication::processEvents();
    save(&screen, path);
    screen.close();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int fontPt = 0;
    bool dark = false;
    QString out;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--font-pt") && i + 1 < args.size())
            fontPt = args[++i].toInt();
        else if (args[i] == QLatin1String("--dark"))
            dark = true;
        else
            out = args[i];
    }
    if (out.isEmpty()) {
        std::fprintf(stderr, "usage: windowshots [--font-pt N] [--dark] OUT-PREFIX\n");
        return 2;
    }
    // The desktop as a user has it: its font and palette are the
    // application's before any window exists.
    if (fontPt > 0)
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), fontPt));
    if (dark) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    }
    QTemporaryDir config, program;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    setExecutableFolderOverride(program.path());
    QApplication::setQuitOnLastWindowClosed(false);

    Tmainform window;
    window.show();
    QTimer::singleShot(300, [&] {
        window.activateWindow();
        window.findChild<QWidget *>(QStringLiteral("Button2"))->setFocus(Qt::TabFocusReason);
        save(&window, out + QStringLiteral("-main.png"));
        Formunits->show();
        Formunits->activateWindow();
        // On each page a control holds the focus, to show that it is seen.
        Ui::TFormunits *u = Formunits->ui;
        QWidget *focused[] = {u->windinmph, u->Button2, u->SpinEdittempgaugemin, u->portedit, u->CheckBox3,
                              u->SpeedButton6, u->SpinEditport2};
        for (int page = 0; page < Formunits->ui->PageControl1->count(); ++page) {
            Formunits->ui->PageControl1->setCurrentIndex(page);
            if (page < int(std::size(focused)))
                focused[page]->setFocus(Qt::TabFocusReason);
            save(Formunits, out + QStringLiteral("-settings-%1.png").arg(page + 1));
        }
        Formunits->ui->PageControl1->setCurrentIndex(1);
        grabNextDialog(out + QStringLiteral("-file.png"));
        dialogs().openFile(Formunits, QString(), QString(), QString());
        grabNextDialog(out + QStringLiteral("-colour.png"));
        dialogs().colour(Formunits, QColor(255, 80, 60));
        grabNextDialog(out + QStringLiteral("-message.png"));
        dialogs().message(&window, QStringLiteral("Unable to write to /tmp/example/crvviewer.ini"));
        shootCustomScreen(program.path(), out + QStringLiteral("-custom.png"));
        QApplication::quit();
    });
    return app.exec();
}
