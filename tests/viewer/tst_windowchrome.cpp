/*
 * Qt Test suite that opens the viewer's main window and settings window (`Formunits`) in temporary
 * folders and checks their fonts, layout fit, dialog look, focus and keyboard behaviour. Each test
 * builds a `ViewerTestEnv`, starts the main window and often shows `Formunits`. `init` skips every
 * test unless the network is loopback-only. `cleanup` restores the application font, palette and
 * style captured once by `initTestCase`, so a data row that changes them does not leak into the
 * next one. Dialog checks go through `whileOpen`, and the `controls` and `clipped` helpers walk a
 * window's widgets to report captions that no longer fit.
 */
#include "viewer/formunits.h"
#include "platform/designfont.h"
#include "ui_formunits.h"
#include "ui_mainform.h"
#include "platform/multicastreceiver.h"
#include "viewertestenv.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTimer>
#include <functional>

// How our windows look on a user's desktop: their fonts whatever the
// desktop's, the dialogs they open in the desktop's own look, and the keys.
class TestWindowChrome : public QObject
{
    Q_OBJECT
private:
    // Application font, palette and style name as they were before any test changed them;
    // `cleanup` puts them back after each test function.
    QFont desktopFont;
    QPalette desktopPalette;
    QString desktopStyle;

    // Collects the widgets that belong to this window itself, leaving out any child that is a
    // window and anything inside one, such as an owned dialog or popup.
    static QList<QWidget *> controls(QWidget *window)
    {
        QList<QWidget *> all;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (!w->isWindow() && w->window() == window)
                all.append(w);
        return all;
    }

    // A caption that needs more room than its control has: the desktop font
    // has pushed it out of the fixed layout.
    static QString clipped(QWidget *w)
    {
        // Uses the control's own font, which the form may set apart from the window's font, so the
        // measured width matches what is drawn.
        const QFontMetrics fm(w->font());
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            // The 6 pixels allow for the button's frame: on a 75-pixel button a 70-pixel caption
            // needs 76 and is reported, while a 69-pixel caption needs exactly 75 and passes.
            if (fm.horizontalAdvance(b->text()) + 6 > b->width())
                return b->text();
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            // The size hint covers the indicator, spacing and text together, so a hint wider than
            // the control means the caption is cut.
            if (w->sizeHint().width() > w->width())
                return static_cast<QAbstractButton *>(w)->text();
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            // Labels without text or without an object name are never reported.
            if (l->text().isEmpty() || l->objectName().isEmpty())
                return {};
            // A wrapping label fits if the height it needs at its current width is within its
            // height; a single-line label compares its text advance with the contents rect, which
            // excludes frame and margins.
            const bool fits = l->wordWrap() ? l->heightForWidth(l->width()) <= l->height()
                                            : fm.horizontalAdvance(l->text()) <= l->contentsRect().width();
            if (!fits)
                return l->text();
        } else if (auto *t = qobject_cast<QTabBar *>(w)) {
            const int width = t->sizeHint().width();
            // The tab bar is measured against its parent, the tab widget, because the tabs must
            // fit across that width.
            if (width > t->parentWidget()->width())
                return QStringLiteral("the tabs need %1 pixels").arg(width);
        }
        return {};
    }

    // Runs what must happen while a dialog opened by `open` is up.
    static void whileOpen(const std::function<void()> &open, const std::function<void(QWidget *)> &check)
    {
        // Set by the timer callback only when a modal widget was actually up, which is what the
        // final check reports.
        bool seen = false;
        // Queued before `open()` so that it fires inside the dialog's own blocking event loop,
        // while the dialog is the active modal widget.
        QTimer::singleShot(0, [&] {
            QWidget *d = QApplication::activeModalWidget();
            if (!d)
                return;
            seen = true;
            check(d);
            // Closing the dialog ends its event loop, so `open()` returns and the test can go on.
            d->close();
        });
        open();
        QVERIFY2(seen, "no dialog opened");
    }

private slots:
    // Runs once before all tests, so these values are the desktop's, not a previous row's.
    void initTestCase()
    {
        desktopFont = QApplication::font();
        desktopPalette = QApplication::palette();
        desktopStyle = QApplication::style()->name();
    }
    // Runs before each test and skips it when any non-loopback interface exists.
    void init() { REQUIRE_ISOLATED_NETWORK(); }

    // A window larger than the screen (here the offscreen screen, 800
    // pixels wide, as a scaled desktop on a small screen has it) fits on it, its
    // title bar and tool bar on the screen; its gauges scroll below them.
    void mainWindowLargerThanTheScreenFitsIt()
    {
        ViewerTestEnv env;
        Tmainform *w = env.start();
        // The available geometry excludes desktop panels, so a window inside it is fully usable.
        const QRect avail = w->screen()->availableGeometry();
        // Frame geometry includes the title bar, so this also proves the title bar is on the
        // screen.
        QVERIFY2(avail.contains(w->frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2 at %3,%4 on %5 x %6")
                                .arg(w->frameGeometry().width())
                                .arg(w->frameGeometry().height())
                                .arg(w->frameGeometry().x())
                                .arg(w->frameGeometry().y())
                                .arg(avail.width())
                                .arg(avail.height())));
        // Maps the tool bar's top-left into window coordinates and adds the window's top-left to
        // get a screen point that must lie on the screen.
        QVERIFY(avail.contains(w->ui->ToolBar1->mapTo(w, QPoint(0, 0)) + w->geometry().topLeft()));
    }

    // The port error's command stays on a line of its own that does not
    // wrap (a path breaks at each "/"), so a copied command holds no break.
    void portErrorKeepsItsCommandWhole()
    {
        // The test takes the last line that mentions setcap as the command to check.
        const QString message = MulticastReceiver::bindFailureMessage(333, QStringLiteral("Permission denied"));
        QString command;
        for (const QString &line : message.split('\n'))
            if (line.contains(QLatin1String("setcap")))
                command = line;
        // The command must start with two spaces of indent, which sets it apart on its own line.
        QVERIFY(command.startsWith(QLatin1String("  sudo setcap")));
        MessageBoxErrorHandler handler;
        whileOpen([&] { handler.showError(message); }, [&](QWidget *box) {
            // QMessageBox names its text label `qt_msgbox_label`.
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            // A label at least as wide as the command's advance shows it unbroken; the message
            // reports both widths on failure.
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(command),
                     qPrintable(QStringLiteral("label %1 px, command %2 px")
                                    .arg(label->width())
                                    .arg(label->fontMetrics().horizontalAdvance(command))));
        });
    }
    // Runs after each test even when it fails; the style is recreated by name through
    // QStyleFactory only when a row switched it.
    void cleanup()
    {
        QApplication::setFont(desktopFont);
        QApplication::setPalette(desktopPalette);
        if (QApplication::style()->name() != desktopStyle)
            QApplication::setStyle(QStyleFactory::create(desktopStyle));
    }

    // Desktop fonts from small point sizes up to a pixel-sized one, plus a serif family, all of
    // which the windows must ignore.
    void windowsKeepTheirFontsWhateverTheDesktopFont_data()
    {
        QTest::addColumn<QFont>("desktop");
        QTest::newRow("9 pt") << QFont("DejaVu Sans", 9);
        QTest::newRow("10 pt") << QFont("DejaVu Sans", 10);
        QTest::newRow("12 pt") << QFont("DejaVu Sans", 12);
        QTest::newRow("16 pt serif") << QFont("DejaVu Serif", 16);
        // A font given in pixels rather than points checks the other way a desktop can set its
        // size.
        QFont px;
        px.setPixelSize(20);
        QTest::newRow("20 px") << px;
    }
    void windowsKeepTheirFontsWhateverTheDesktopFont()
    {
        QFETCH(QFont, desktop);
        // Set before the env builds the windows, so they are created under this desktop font.
        QApplication::setFont(desktop);
        ViewerTestEnv env;
        Tmainform *w = env.start();
        Formunits->show();

        for (QWidget *window : {static_cast<QWidget *>(w), static_cast<QWidget *>(Formunits)}) {
            // Both windows must keep the design pixel size and family whatever the desktop font
            // is.
            QCOMPARE(QFontInfo(window->font()).pixelSize(), designFontPixels);
            QCOMPARE(QFontInfo(window->font()).family(), QStringLiteral("DejaVu Sans"));
            QStringList faults;
            // Every clipped control becomes an "objectName: text" entry, so one failure lists all
            // of them.
            for (QWidget *c : controls(window)) {
                const QString text = clipped(c);
                if (!text.isEmpty())
                    faults << c->objectName() + ": " + text;
            }
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        }
        // Fonts the form gives single controls are design heights too:
        // 10 pt at 96 dpi is 13 pixels.
        QCOMPARE(QFontInfo(w->ui->Label3->font()).pixelSize(), 13);
        // `Label3` also keeps its bold weight, not just its size.
        QVERIFY(w->ui->Label3->font().bold());
        QCOMPARE(QFontInfo(w->ui->Button2->font()).pixelSize(), designFontPixels);
        QCOMPARE(QFontInfo(Formunits->ui->Labelbookmark5->font()).pixelSize(), designFontPixels);
        QCOMPARE(QFontInfo(Formunits->ui->PageControl1->tabBar()->font()).pixelSize(), designFontPixels);
        // The recording error handler must have received no error while the windows were built.
        QVERIFY(env.errors.messages.isEmpty());
    }

    // Dialogs opened from our windows, through the program's own dialog
    // seam, in a light and a dark desktop palette: nothing of our windows'
    // style sheets, palettes or fonts may reach them.
    void dialogsKeepTheDesktopLook_data()
    {
        // Every combination of palette, parent window and dialog kind: 2 × 2 × 3 gives 12 rows.
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("fromSettings");
        QTest::addColumn<QString>("kind");
        for (bool dark : {false, true})
            for (bool fromSettings : {false, true})
                for (const char *kind : {"file", "colour", "message"})
                    QTest::addRow("%s, %s, from the %s window", kind, dark ? "dark" : "light",
                                  fromSettings ? "settings" : "main")
                        << dark << fromSettings << QString(kind);
    }
    void dialogsKeepTheDesktopLook()
    {
        QFETCH(bool, dark);
        QFETCH(bool, fromSettings);
        QFETCH(QString, kind);
        // Dark rows switch to Fusion and install a dark palette; `cleanup` restores both
        // afterwards.
        if (dark) {
            QApplication::setStyle(QStyleFactory::create("Fusion"));
            QPalette p(QColor(45, 45, 48));
            p.setColor(QPalette::WindowText, QColor(230, 230, 230));
            p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
            p.setColor(QPalette::Text, QColor(230, 230, 230));
            p.setColor(QPalette::Base, QColor(30, 30, 32));
            QApplication::setPalette(p);
        }
        ViewerTestEnv env;
        Tmainform *w = env.start();
        Formunits->show();
        // The dialog's parent is either the settings window or the main window, each with its own
        // styling that must not leak.
        QWidget *parent = fromSettings ? static_cast<QWidget *>(Formunits) : w;
        // `QtDialogs` is called directly here, not through the scripted dialogs that
        // `ViewerTestEnv` installs with `setDialogs`.
        QtDialogs qt;
        const QColor initial(255, 80, 60);

        whileOpen(
            [&] {
                if (kind == "file")
                    qt.openFile(parent, QString(), QString(), QString());
                else if (kind == "colour")
                    qt.colour(parent, initial);
                else
                    qt.message(parent, "text");
            },
            [&](QWidget *d) {
                // The dialog must be parented to the window that asked for it.
                QCOMPARE(d->parentWidget(), parent);
                // A colour dialog must open on the colour it was given.
                if (auto *c = qobject_cast<QColorDialog *>(d))
                    QCOMPARE(c->currentColor(), initial);
                QStringList faults;
                // Only labels, buttons, line edits and combo boxes are inspected, since they show
                // text that a foreign style would change.
                for (QWidget *c : d->findChildren<QWidget *>()) {
                    if (!qobject_cast<QLabel *>(c) && !qobject_cast<QAbstractButton *>(c)
                        && !qobject_cast<QLineEdit *>(c) && !qobject_cast<QComboBox *>(c))
                        continue;
                    // A control passes only if it has no style sheet, uses the application style
                    // and has the application's font for its class.
                    if (!c->testAttribute(Qt::WA_StyleSheet) && c->style() == QApplication::style()
                        && c->font() == QApplication::font(c))
                        continue;
                    faults << QString("%1 %2").arg(c->metaObject()->className(), c->objectName());
                }
                QVERIFY2(faults.isEmpty(), qPrintable("styled by our window: " + faults.join(", ")));
                // Each listed palette role must equal the application palette for that widget, in
                // both the light and dark rows.
                for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                                                  QPalette::ButtonText, QPalette::Base, QPalette::Text})
                    QCOMPARE(d->palette().color(role), QApplication::palette(d).color(role));
            });
    }

    // No button of the main window wears the focus frame when it opens.
    void mainWindowOpensWithNoButtonFocused()
    {
        ViewerTestEnv env;
        Tmainform *w = env.start();
        // Activation is asynchronous, so `QTRY_VERIFY` waits until the window really is active
        // before focus is read.
        QApplication::setActiveWindow(w);
        QTRY_VERIFY(w->isActiveWindow());
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(!qobject_cast<QAbstractButton *>(focus), qPrintable(focus->objectName()));
        // One Tab from the starting focus must land on a button, so buttons stay reachable from
        // the keyboard.
        QTest::keyClick(focus, Qt::Key_Tab);
        QVERIFY(qobject_cast<QAbstractButton *>(QApplication::focusWidget()));
    }

    // Each row names a widget in the settings window, the key to press on it, and whether the
    // settings must be saved.
    void enterPressesOk_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Return in a line edit") << "sealevel" << int(Qt::Key_Return) << true;
        QTest::newRow("Enter in a line edit") << "serveredit" << int(Qt::Key_Enter) << true;
        QTest::newRow("Return in a spin box") << "SpinEditport2" << int(Qt::Key_Return) << true;
        QTest::newRow("Return on a check box") << "CheckBoxcloud" << int(Qt::Key_Return) << true;
        QTest::newRow("Return on a radio button") << "windinmph" << int(Qt::Key_Return) << true;
        QTest::newRow("Return on the tabs") << "qt_tabwidget_tabbar" << int(Qt::Key_Return) << true;
        QTest::newRow("Escape cancels") << "sealevel" << int(Qt::Key_Escape) << false;
    }
    void enterPressesOk()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, saved);
        ViewerTestEnv env;
        env.start();
        Formunits->show();
        QApplication::setActiveWindow(Formunits);
        auto *target = Formunits->findChild<QWidget *>(focus);
        QVERIFY(target);
        // Switches to the page that holds the target, because a widget on a hidden page cannot
        // take focus.
        for (int page = 0; page < Formunits->ui->PageControl1->count(); ++page)
            if (Formunits->ui->PageControl1->widget(page)->isAncestorOf(target))
                Formunits->ui->PageControl1->setCurrentIndex(page);
        // The value 77 is a marker: the settings file holds "sealevel=77" only if the window saved
        // on closing.
        Formunits->ui->sealevel->setText("77");
        target->setFocus(Qt::TabFocusReason);
        // Focus is confirmed first, so the key below really goes to the target.
        QCOMPARE(QApplication::focusWidget(), target);

        QTest::keyClick(target, Qt::Key(key));
        // Both Return/Enter and Escape must close the settings window; only the save differs.
        QVERIFY(!Formunits->isVisible());
        // The saved file's bytes are checked, so Escape must leave the marker unsaved.
        QCOMPARE(env.settingsBytes().contains("sealevel=77"), saved);
        QVERIFY(env.errors.messages.isEmpty());
    }

    // Tab walks each page as it reads: group by group, left to right, each
    // group top to bottom, a row of the bookmarks left to right; then OK,
    // Cancel and back to the tabs. An exclusive group of radio buttons is
    // one stop (the arrows move inside it).
    void tabFollowsEachPage_data()
    {
        // The page index, and the object names that Tab should visit on it, separated by spaces.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("order");
        QTest::newRow("Units") << 0 << "windinkts tempincelsius raininmm baroinmb";
        QTest::newRow("Colours") << 1 << "Button1 Button2 Button3 Button4 Button20 Button21 Button22";
        QTest::newRow("Ranges") << 2
                                << "SpinEdittempgaugemax CheckBoxtempgaugemax SpinEdittempgaugemin "
                                   "CheckBoxtempgaugemin SpinEditdewgaugemax CheckBoxdewgaugemax "
                                   "SpinEditdewgaugemin CheckBoxdewgaugemin SpinEditindoorgaugemax "
                                   "CheckBoxindoorgaugemax SpinEditindoorgaugemin CheckBoxindoorgaugemin "
                                   "SpinEdittemphigh SpinEdittemplow SpinEditwindhigh";
        QTest::newRow("Multicast") << 3 << "serveredit portedit SpinEditproxyport editproxyserver";
        QTest::newRow("Clientraw") << 4 << "Button5 CheckBox3 CheckBoxlocal";
        QTest::newRow("Misc") << 5
                              << "CheckBoxspeedicon CheckBoxshowcounts screensaver SpeedButton6 CheckBoxtime "
                                 "sealevel CheckBoxcloud SpinEditgraphtime Button6 CheckBox1 CheckBox2 "
                                 "CheckBoxhide SpinEdittrayicon";
        QTest::newRow("Bookmarks") << 6
                                   << "Editurl SpinEditport1 editbookmarkname1 CheckBoxclienttrawbookmark1 "
                                      "SpeedButton1 Editurl2 SpinEditport2 Editbookmarkname2 "
                                      "CheckBoxclienttrawbookmark2 SpeedButton2 Editurl3 SpinEditport3 "
                                      "Editbookmarkname3 CheckBoxclienttrawbookmark3 SpeedButton3 Editurl4 "
                                      "SpinEditport4 Editbookmarkname4 CheckBoxclienttrawbookmark4 SpeedButton4 "
                                      "Editurl5 SpinEditport5 Editbookmarkname5 CheckBoxclienttrawbookmark5 "
                                      "SpeedButton5 CheckBoxinternet";
    }
    void tabFollowsEachPage()
    {
        QFETCH(int, page);
        QFETCH(QString, order);
        ViewerTestEnv env;
        env.start();
        Formunits->show();
        QApplication::setActiveWindow(Formunits);
        QTabWidget *tabs = Formunits->ui->PageControl1;
        tabs->setCurrentIndex(page);
        tabs->tabBar()->setFocus(Qt::TabFocusReason);
        QStringList visited;
        // Stops when focus comes back to the tab bar after at least one press; the cap of 40
        // presses ends a cycle that never returns there.
        for (int i = 0; i < 40 && (visited.isEmpty() || QApplication::focusWidget() != tabs->tabBar()); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        // After the page's own controls, the walk must pass both dialog buttons and end back on
        // the tab bar.
        QCOMPARE(visited.join(' '), order + " BitBtn1 BitBtn2 qt_tabwidget_tabbar");
    }
};

// Creates the QApplication and runs the private slots in order, calling `init` before and
// `cleanup` after each test function.
QTEST_MAIN(TestWindowChrome)
#include "tst_windowchrome.moc"
