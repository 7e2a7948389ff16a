// Pictures of our windows and of the dialogs they open, for looking at how
// they come out on a given desktop: a desktop font size, a dark palette, a
// scale factor (QT_SCALE_FACTOR) or a font dpi (QT_FONT_DPI). Not a test;
// run it under Xvfb, inside a private network namespace, since the main
// window starts the multicast listener.
//
//   windowshots [--font-pt N] [--dark] OUT-PREFIX
//
// writes OUT-PREFIX-main.png, -settings-1.png ... -settings-7.png,
// -file.png, -colour.png and -message.png.
#include "formunits.h"
#include "mainform.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "ui_formunits.h"
#include "viewerstate.h"

#include <QApplication>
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
        QApplication::quit();
    });
    return app.exec();
}
