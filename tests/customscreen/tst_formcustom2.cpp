#include "customscreenenv.h"
#include "replacecount.h"
#include "customscreen/customstate.h"
#include "customaccess.h"
#include "instruments/shadowlabel.h"
#include "platform/apperror.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/picturebox.h"
#include "ui_formcustom2.h"
#include "shared/viewerstate.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>


class TestFormcustom2 : public QObject
{
    Q_OBJECT
private slots:
    // First opening on an empty settings file, closed at once: every object
    // at its design place and the 100 geometry keys in their order.
    void goldenOnEmptySettings()
    {
        Env env;
        auto w = env.open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Custom screen #client"));
        QCOMPARE(env.errors.messages, QStringList());
        for (int n = 1; n <= 35; ++n)
            QVERIFY2(!inside(w).tagLabel(n)->isVisible(), qPrintable(QString::number(n)));
        QVERIFY(!inside(w).ui->clock->isVisible());
        QVERIFY(!inside(w).ui->Button1->isVisible());
        QVERIFY(inside(w).sizeable() && inside(w).Yes1->isChecked() && inside(w).Yes2->isChecked());
        QVERIFY(inside(w).No5->isChecked() && inside(w).No6->isChecked() && inside(w).no9->isChecked()
                && inside(w).No7->isChecked());
        // Label 24 as designed: yellow on a grey shadow three pixels deep.
        auto *shadow = qobject_cast<ShadowLabel *>(inside(w).tagLabel(24));
        QVERIFY(shadow);
        QCOMPARE(shadow->size(), QSize(45, 19));
        QCOMPARE(shadow->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        QCOMPARE(shadow->shadowColour(), QColor(176, 173, 156));
        QCOMPARE(shadow->shadowOffset(), 3);
        QCOMPARE(env.settingsBytes(), QByteArray());
        // The clock's size follows the desktop's time format: the one part
        // of the layout that depends on the locale.
        const QSize clock = inside(w).ui->clock->size();
        // The 100 geometry keys in one replacement of the file.
        ReplaceCount replaced(env.iniPath());
        QVERIFY(replaced.isValid());
        w->close();
        QCOMPARE(replaced.take(), 1);
        QVERIFY(!w->isVisible());

        QFile golden(QStringLiteral(SKYGLASS_FIXTURES "/custom-screen-empty.ini"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QByteArray expected = golden.readAll();
        expected.replace("@CLOCK WIDTH@", QByteArray::number(clock.width()));
        expected.replace("@CLOCK HEIGHT@", QByteArray::number(clock.height()));
        // The design size, also where the screen showed it smaller: the
        // user did not resize it.
        expected.replace("@WINDOW WIDTH@", "1033");
        expected.replace("@WINDOW HEIGHT@", "761");
        const QByteArray got = env.settingsBytes();
        if (got != expected)
            qWarning().noquote() << "got:\n" << got;
        QCOMPARE(got, expected);
        QVERIFY(QFile::exists(customFolder + "viewercustomtemp.txt"));
        QCOMPARE(QDir(dataFolder).entryList(QDir::Files).size(), 10);
    }

    // Visibility and option values as they are stored; creation writes none back.
    void options_data()
    {
        QTest::addColumn<QString>("value"); // "<missing>": key absent
        QTest::addColumn<bool>("labelShown");
        QTest::addColumn<bool>("reloadYes");
        QTest::addColumn<bool>("scrollYes");
        QTest::addColumn<bool>("autoYes");
        QTest::newRow("no") << "no" << false << false << false << false;
        QTest::newRow("No") << "No" << true << false << false << false;
        QTest::newRow("yes") << "yes" << true << true << true << true;
        QTest::newRow("Yes") << "Yes" << true << false << false << false;
        QTest::newRow("empty") << "" << false << false << true << true;
        QTest::newRow("missing") << "<missing>" << false << false << true << true;
    }
    void options()
    {
        QFETCH(QString, value);
        QFETCH(bool, labelShown);
        QFETCH(bool, reloadYes);
        QFETCH(bool, scrollYes);
        QFETCH(bool, autoYes);
        Env env;
        env.set("custtag30 vis", "yes"); // a neighbour that must not follow
        if (value != "<missing>")
            for (const char *k : {"custtag5 vis", "clock vis", "image3 vis", "update image 2 each",
                                  "show screen scroll bars", "web image auto", "imageback vis"})
                env.set(QString::fromLatin1(k), value);
        const QByteArray before = env.settingsBytes();
        auto w = env.open();
        QCOMPARE(inside(w).tagLabel(5)->isVisible(), labelShown);
        QCOMPARE(inside(w).ui->clock->isVisible(), labelShown);
        QCOMPARE(inside(w).picture(3)->isVisible(), labelShown);
        QCOMPARE(inside(w).ui->Imageback->isVisible(), labelShown);
        QVERIFY(inside(w).tagLabel(30)->isVisible());
        QVERIFY(!inside(w).tagLabel(6)->isVisible());
        QCOMPARE(inside(w).Yes8->isChecked(), reloadYes);
        QCOMPARE(inside(w).No6->isChecked(), !reloadYes);
        QVERIFY(inside(w).No5->isChecked());
        QCOMPARE(inside(w).Yes1->isChecked(), scrollYes);
        QCOMPARE(inside(w).sizeable(), scrollYes);
        QCOMPARE(inside(w).Yes2->isChecked(), autoYes);
        QCOMPARE(env.settingsBytes(), before);
        QCOMPARE(env.errors.messages, QStringList());
    }

    // Layout saved by "Save settings now", changed again, saved at closing,
    // and restored at the next opening.
    void layoutRoundTrip()
    {
        Env env;
        writePicture(env.root.path() + "/one.bmp", QSize(40, 20), Qt::red);
        env.set("last image1 name", env.root.path() + "/one.bmp");
        env.set("image1 vis", "yes");
        env.set("last image1 width", "90");
        env.set("last image1 height", "45");
        env.set("custtag5 vis", "yes");
        env.set("custtag24 vis", "yes");
        {
            auto w = env.open();
            QCOMPARE(inside(w).picture(1)->size(), QSize(90, 45));
            inside(w).tagLabel(5)->move(-20, -7);
            inside(w).tagLabel(24)->resize(300, 40);
            inside(w).Savesettingsnow1->trigger();
            QCOMPARE(env.number("last custtag5 left"), -20);
            QCOMPARE(env.number("last custtag5 top"), -7);
            QCOMPARE(env.number("last custtag24 width"), 300);
            // Dragged on after the save: the closing save stores the later place.
            inside(w).tagLabel(5)->move(1500, 1200);
            inside(w).picture(1)->setLeft(-33);
            w->close();
        }
        QCOMPARE(env.number("last custtag5 left"), 1500);
        QCOMPARE(env.number("last image1 left"), -33);
        QCOMPARE(env.number("last image1 width"), 90);
        auto w = env.open();
        QCOMPARE(inside(w).tagLabel(5)->pos(), QPoint(1500, 1200));
        QCOMPARE(inside(w).tagLabel(24)->size(), QSize(300, 40));
        QCOMPARE(inside(w).picture(1)->geometry(), QRect(-33, 585, 90, 45));
        QVERIFY(!inside(w).picture(1)->autoSize());
        QCOMPARE(inside(w).OpenDialog2.FileName, env.root.path() + "/one.bmp");
        // The window keeps the size and place move() and resize() were given.
        QCOMPARE(w->size(), QSize(1033, 761).boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size()));
        QCOMPARE(env.errors.messages, QStringList());
    }

    // A creation that stops before the layout is loaded whole: its message,
    // what was loaded before it, and a stored layout that closing leaves as
    // it was.
    void failedCreation_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("slotsLoaded");
        QTest::newRow("slot 7's font text") << "cust tag7 font value" << "0 -11 Arial 0 96 8pt nnnn"
                                            << "'8pt' is not a valid integer value" << 6;
        QTest::newRow("slot 7's pixels per inch") << "cust tag7 font value" << "0 -11 Arial 0 0 8 nnnn"
                                                  << "'0' is not a valid pixels-per-inch value" << 6;
        QTest::newRow("background width") << "last background width" << "wide" << "'wide' is not a valid integer value" << 0;
    }
    void failedCreation()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(int, slotsLoaded);
        Env env;
        for (int n = 1; n <= 35; ++n) {
            env.set(QStringLiteral("cust tag%1 string").arg(n), QStringLiteral("%tag%1%").arg(n));
            env.set(QStringLiteral("cust tag%1 font value").arg(n), QStringLiteral("255 -20 DejaVu Sans 0 96 15 ynnn"));
            env.set(QStringLiteral("last custtag%1 left").arg(n), QStringLiteral("7"));
        }
        env.set("last window width", "640");
        if (key == "<dataFolder>")
            dataFolder = value;
        else if (key == "<customFolder>")
            customFolder = value;
        else
            env.set(key, value);
        tagSlots = TagSlots{};
        const QByteArray stored = env.settingsBytes();
        QTemporaryDir cwd;
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(cwd.path());
        {
            auto w = env.open();
            QCOMPARE(env.errors.messages, QStringList{message});
            QVERIFY(!inside(w).layoutLoaded());
            for (int n = 1; n <= 35; ++n) {
                const bool loaded = n <= slotsLoaded;
                QCOMPARE(tagSlots[n - 1].tagText.isEmpty(), !loaded);
                QCOMPARE(inside(w).tagLabel(n)->font().bold(), loaded);
            }
            // Positions are read before the fonts: they stand for a failure at
            // a slot's font, not for one at a folder.
            QCOMPARE(inside(w).tagLabel(30)->x(), slotsLoaded ? 7 : 367);
            QCOMPARE(w->width(), 1033);
            inside(w).Savesettingsnow1->trigger();
            QCOMPARE(env.scripted.log(),
                     QStringList{"message: The layout was not fully loaded, so it was not saved."});
            QTest::keyClick(w.get(), Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        }
        QDir::setCurrent(oldCwd);
        QCOMPARE(env.settingsBytes(), stored);
        QCOMPARE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(env.errors.messages.size(), 1);
    }

    // A step after the layout was loaded fails: its message names the file
    // or address (and a folder that is not there, with the setting that
    // holds it), the rest of the opening runs, and the layout is saved.
    void lateStepFailure_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("messages"); // %1: the root folder
        QTest::newRow("data folder missing")
            << "<dataFolder>" << "/nonexistent-skyglass/"
            << QStringList{"Cannot write /nonexistent-skyglass/plot1.inf: Invalid filename\nThe folder "
                           "/nonexistent-skyglass/ does not exist here; it is set under \"Set location of CRV's data "
                           "files\" in the graphs window"};
        QTest::newRow("graph file blocked") << "<block>" << "data/plot4.inf"
                                            << QStringList{"Cannot write %1/data/plot4.inf: File access denied"};
        QTest::newRow("custom folder from Windows")
            << "<customFolder>" << "C:\\crvhome\\webfiles\\"
            << QStringList{"Cannot write C:\\crvhome\\webfiles\\viewercustomtemp.txt: Invalid filename\nThe folder "
                           "C:\\crvhome\\webfiles\\ does not exist here; it is set under \"CRV web files location "
                           "for custom screen custom tags\" (Units/colour/setup, page Misc. settings).",
                           "Cannot write C:\\crvhome\\webfiles\\webcamcustomtemp.txt: Invalid filename\nThe folder "
                           "C:\\crvhome\\webfiles\\ does not exist here; it is set under \"CRV web files location"};
        QTest::newRow("request of slot 2 blocked")
            << "<block>" << "custom/viewercustomtemp2.txt"
            << QStringList{"Cannot write %1/custom/viewercustomtemp2.txt: File access denied"};
        QTest::newRow("web page from Windows") << "last view web" << "C:\\crvhome\\webfiles\\page.htm"
                                               << QStringList{"C:\\crvhome\\webfiles\\page.htm"};
    }
    void lateStepFailure()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QStringList, messages);
        Env env;
        for (int n = 1; n <= 35; ++n) {
            env.set(QStringLiteral("cust tag%1 string").arg(n), QStringLiteral("%tag%1%").arg(n));
            env.set(QStringLiteral("cust tag%1 font value").arg(n), QStringLiteral("255 -20 DejaVu Sans 0 96 15 ynnn"));
            env.set(QStringLiteral("last custtag%1 left").arg(n), QStringLiteral("7"));
        }
        env.set("custtag3 vis", "yes");
        env.set("web vis", "yes");
        env.set("last window width", "640");
        if (key == "<dataFolder>")
            dataFolder = value;
        else if (key == "<customFolder>")
            customFolder = value;
        else if (key == "<block>")
            QVERIFY(QDir().mkdir(env.root.path() + '/' + value));
        else
            env.set(key, value);
        tagSlots = TagSlots{};
        QTemporaryDir cwd;
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(cwd.path());
        {
            auto w = env.open();
            QCOMPARE(env.errors.messages.size(), messages.size());
            for (int i = 0; i < messages.size(); ++i)
                QVERIFY2(env.errors.messages[i].contains(QString(messages[i]).replace("%1", env.root.path())),
                         qPrintable(env.errors.messages[i]));
            QVERIFY(inside(w).layoutLoaded());
            QVERIFY(inside(w).tagLabel(3)->isVisible());
            QCOMPARE(inside(w).tagLabel(30)->x(), 7);
            QVERIFY(inside(w).tagLabel(35)->font().bold());
            QCOMPARE(tagSlots[34].tagText, QStringLiteral("%tag35%"));
            QCOMPARE(w->width(), 640);
            // The rest of the opening ran: the clock ticked, the timer runs.
            QVERIFY(inside(w).ui->clock->text() != QStringLiteral("----"));
            QVERIFY(inside(w).Timer3->isActive());
            inside(w).tagLabel(3)->move(400, 410);
            inside(w).Savesettingsnow1->trigger();
            QCOMPARE(env.scripted.log(), QStringList());
            QCOMPARE(env.number("last custtag3 left"), 400);
            inside(w).tagLabel(3)->move(401, 411);
            QTest::keyClick(w.get(), Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        }
        QDir::setCurrent(oldCwd);
        QCOMPARE(env.number("last custtag3 left"), 401);
        QCOMPARE(env.number("last window width"), 640);
        QCOMPARE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(env.errors.messages.size(), messages.size());
    }

    // A custom-tags folder that refuses writes: one message, not one every
    // 5 s; once a refresh has written everything, a new failure shows again.
    void refreshFailureShownOnce()
    {
        Env env;
        env.set("cust tag2 string", "%time%");
        env.set("cust tag3 string", "%date%");
        const QString blocked = customFolder + "viewercustomtemp3.txt";
        QVERIFY(QDir().mkdir(blocked));
        auto w = env.open();
        const QStringList once{"Cannot write " + blocked + ": File access denied"};
        QCOMPARE(env.errors.messages, once);
        for (int i = 0; i < 5; ++i)
            inside(w).Timer3Timer();
        inside(w).Button1Click();
        QCOMPARE(env.errors.messages, once);
        // Every slot is still served, the failing one with the answer there is.
        QCOMPARE(inside(w).tagLabel(2)->text(), QStringLiteral(" --- "));
        QCOMPARE(inside(w).tagLabel(3)->text(), QStringLiteral(" --- "));
        QVERIFY(QDir().rmdir(blocked));
        inside(w).Timer3Timer();
        QVERIFY(QFileInfo(blocked).isFile());
        QCOMPARE(env.errors.messages, once);
        QFile::remove(blocked);
        QVERIFY(QDir().mkdir(blocked));
        inside(w).Timer3Timer();
        QCOMPARE(env.errors.messages, once + once);
    }

    // A layout stored on another screen (a laptop away from its large one)
    // is shown fitted to this one, its content in reach, and stored again as
    // it was; only what the user moved or resized, or a rectangle that lies
    // on no screen, is stored as it is now.
    void storedLayoutKeptUnlessChanged_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("scrollBars");
        QTest::addColumn<QString>("change"); // what the user does
        QTest::newRow("larger than the screen") << "larger" << true << "";
        QTest::newRow("larger, fixed frame") << "larger" << false << "";
        QTest::newRow("partly left of the screen") << "left" << true << "";
        QTest::newRow("partly right of the screen") << "right" << true << "";
        QTest::newRow("on no screen") << "nowhere" << true << "";
        QTest::newRow("moved by the user") << "right" << true << "move";
        QTest::newRow("resized by the user") << "larger" << true << "resize";
    }
    void storedLayoutKeptUnlessChanged()
    {
        QFETCH(QString, stored);
        QFETCH(bool, scrollBars);
        QFETCH(QString, change);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QRect from;
        if (stored == "larger")
            from = QRect(10, 10, area.width() + 233, area.height() + 161);
        else if (stored == "left")
            from = QRect(area.x() - 200, 30, 640, 400);
        else if (stored == "right")
            from = QRect(area.right() - 100, 30, 640, 400);
        else
            from = QRect(5000, 5000, 640, 400);
        Env env;
        env.set("last window left", QString::number(from.x()));
        env.set("last window top", QString::number(from.y()));
        env.set("last window width", QString::number(from.width()));
        env.set("last window height", QString::number(from.height()));
        env.set("show screen scroll bars", scrollBars ? "yes" : "no");
        // A label near the stored window's far corner.
        env.set("custtag5 vis", "yes");
        env.set("last custtag5 left", QString::number(from.width() - 80));
        env.set("last custtag5 top", QString::number(from.height() - 30));
        auto w = env.open();
        QVERIFY2(area.contains(QRect(w->pos(), w->size())),
                 qPrintable(QString("%1,%2 %3 x %4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
        // The label can be scrolled into view.
        QLabel *label = inside(w).tagLabel(5);
        inside(w).ui->scrollArea->ensureWidgetVisible(label, 0, 0);
        const QWidget *viewport = inside(w).ui->scrollArea->viewport();
        const QPoint at = label->mapTo(viewport, QPoint());
        QVERIFY2(viewport->rect().contains(QRect(at, label->size())),
                 qPrintable(QString("label at %1,%2").arg(at.x()).arg(at.y())));
        QRect after = from;
        if (stored == "nowhere")
            after = QRect(w->pos(), w->size());
        if (change == "move") {
            w->move(50, 60);
            after.moveTopLeft(QPoint(50, 60));
        } else if (change == "resize") {
            w->resize(700, 500);
            after.setSize(QSize(700, 500));
        }
        w->close();
        QCOMPARE(QRect(env.number("last window left"), env.number("last window top"), env.number("last window width"),
                       env.number("last window height")),
                 after);
        QCOMPARE(env.errors.messages, QStringList());
    }

    // Sizes and places from a damaged settings file stay within the screens.
    void storedGeometryBounded_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("value");
        const QStringList all{"last web width",      "last web height",     "last window width",  "last window height",
                              "last window left",    "last window top",     "last image1 width",  "last image1 height",
                              "last image1 left",    "last custtag24 width", "last custtag24 height",
                              "last custtag5 left",  "last custtag5 top",   "last clock width",   "last clock left",
                              "last web left",       "last background width", "last background height"};
        QTest::newRow("largest") << all << "2147483647";
        QTest::newRow("smallest") << all << "-2147483648";
        QTest::newRow("web panel only") << QStringList{"last web width", "last web height"} << "2147483647";
        QTest::newRow("window only") << QStringList{"last window width", "last window height"} << "2147483647";
    }
    void storedGeometryBounded()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, value);
        Env env;
        for (const char *k : {"web vis", "custtag5 vis", "custtag24 vis", "clock vis", "image1 vis", "imageback vis"})
            env.set(QString::fromLatin1(k), "yes");
        for (const QString &k : keys)
            env.set(k, value);
        auto w = env.open();
        QCOMPARE(env.errors.messages, QStringList());
        QVERIFY(inside(w).layoutLoaded());
        const QSize largest = QGuiApplication::primaryScreen()->availableGeometry().size();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(area.contains(QRect(w->pos(), w->size())), qPrintable(QString("%1 %2").arg(w->width()).arg(w->height())));
        for (QWidget *o : inside(w).ui->canvas->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // The background's design size is larger than some screens; only a stored one is bounded.
            if (o == inside(w).ui->Imageback && !keys.contains("last background width"))
                continue;
            QVERIFY2(o->width() <= largest.width() && o->height() <= largest.height(), qPrintable(o->objectName()));
            QVERIFY2(qAbs(o->x()) <= 2 * largest.width() && qAbs(o->y()) <= 2 * largest.height(),
                     qPrintable(o->objectName()));
        }
        QVERIFY(inside(w).ui->canvas->minimumWidth() <= 3 * largest.width());
        w->repaint();
        w->close();
        QVERIFY(env.number("last web width") <= largest.width());
    }

    // A new user's pictures: empty frames of their design size that carry
    // their menus; a 0 x 0 stored by an earlier close counts as no size.
    void emptyPictures()
    {
        Env env;
        for (int n = 1; n <= 4; ++n)
            env.set(QStringLiteral("image%1 vis").arg(n), "yes");
        env.set("last image2 width", "0");
        env.set("last image2 height", "0");
        env.set("last image3 width", "80");
        env.set("last image3 height", "50");
        auto w = env.open();
        QCOMPARE(inside(w).picture(1)->size(), QSize(259, 61));
        QCOMPARE(inside(w).picture(2)->size(), QSize(120, 237));
        QCOMPARE(inside(w).picture(3)->size(), QSize(80, 50));
        QCOMPARE(inside(w).picture(4)->size(), QSize(120, 237));
        // Picture 4 lies above 1 to 3 at its place: its frame takes the click.
        PictureBox *four = inside(w).picture(4);
        QCOMPARE(inside(w).ui->canvas->childAt(four->geometry().center()), four);
        QTest::mousePress(four, Qt::RightButton, {}, QPoint(10, 10));
        QTest::mouseRelease(four, Qt::RightButton, {}, QPoint(10, 10));
        QVERIFY(inside(w).PopupMenuimage[3]->isVisible());
        inside(w).PopupMenuimage[3]->hide();
        writePicture(env.root.path() + "/p.bmp", QSize(30, 20), Qt::red);
        env.scripted.answer(env.root.path() + "/p.bmp");
        w->findChild<QAction *>("MenuItem102")->trigger();
        QCOMPARE(four->size(), QSize(30, 20));
        w->close();
        QCOMPARE(env.number("last image1 width"), 259);
        QCOMPARE(env.number("last image2 height"), 237);
        QCOMPARE(env.number("last image4 width"), 30);
    }

    // An answer the station writes after the screen opened shows within
    // one refresh period, without anything else happening.
    void answerArrivesByTimer()
    {
        Env env;
        env.set("cust tag4 string", "%temp%");
        env.set("cust tag4 string before", "Out");
        auto w = env.open();
        QCOMPARE(inside(w).tagLabel(4)->text(), QStringLiteral("Out --- "));
        QFile f(customFolder + "viewercustomtempout4.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("12.5\r\n");
        f.close();
        QTRY_COMPARE_WITH_TIMEOUT(inside(w).tagLabel(4)->text(), QStringLiteral("Out 12.5 "), 6000);
    }

    // The clock ticks every second while the screen is shown.
    void clockTicks()
    {
        Env env;
        env.set("clock vis", "yes");
        auto w = env.open();
        const QString first = inside(w).ui->clock->text();
        QTRY_VERIFY_WITH_TIMEOUT(inside(w).ui->clock->text() != first, 2500);
    }

    // "web vis" is read again when the screen is shown.
    void webVisibilityAtShowing()
    {
        Env env;
        env.set("web vis", "yes");
        env.set("last web width", "300");
        env.set("last web height", "200");
        TFormcustom2 w;
        QCOMPARE(inside(w).ui->Web->size(), QSize(300, 200));
        env.set("web vis", "no");
        w.show();
        QCOMPARE(inside(w).ui->Web->size(), QSize(0, 0));
        QVERIFY(!inside(w).ui->Button1->isVisible());
    }

    // Automatic loads pass over empty files without a word: at the opening
    // (background and the four pictures) and at the reload step.
    void emptyFilesSkipped()
    {
        Env env;
        const QString empty = env.root.path() + "/empty.bmp";
        QFile f(empty);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        viewerIni->writeString("custom screenclient", "custom background", empty);
        for (int n = 1; n <= 4; ++n) {
            env.set(QStringLiteral("last image%1 name").arg(n), empty);
            env.set(QStringLiteral("update image %1 each").arg(n), "yes");
        }
        auto w = env.open();
        for (int i = 0; i < 62; ++i)
            inside(w).customnow();
        QCOMPARE(inside(w).ui->Memoerror->toPlainText(), QStringLiteral("Memoerror"));
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(inside(w).pictureDialog(n).FileName, empty);
        QCOMPARE(env.errors.messages, QStringList());
    }

    // Escape and the window manager's close both save; a save that fails
    // shows its message and the window closes all the same.
    void closing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("escape") << true << false;
        QTest::newRow("close") << false << false;
        QTest::newRow("close, save fails") << false << true;
        QTest::newRow("escape, save fails") << true << true;
    }
    void closing()
    {
        QFETCH(bool, escape);
        QFETCH(bool, blocked);
        Env env;
        auto w = env.open();
        if (blocked)
            QVERIFY(QDir().mkdir(env.iniPath()));
        if (escape)
            QTest::keyClick(w.get(), Qt::Key_Escape);
        else
            w->close();
        QVERIFY(!w->isVisible());
        if (blocked) {
            QCOMPARE(env.errors.messages, QStringList{"Unable to write to " + env.iniPath() + ": is a folder"});
        } else {
            QCOMPARE(env.errors.messages, QStringList());
            QCOMPARE(env.number("last web height"), 0);
        }
    }

    void rectangleOnNoScreen()
    {
        Env env;
        env.set("last window left", "40000");
        env.set("last window top", "-30000");
        auto w = env.open();
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().intersects(QRect(w->pos(), w->size())));
        QCOMPARE(env.number("last window left"), 40000);
    }

    // The first refresh runs at creation; a picture with its reload option
    // on is reloaded from the 61st refresh on, the creation's counting.
    void refreshAndReload()
    {
        Env env;
        const QString pic = env.root.path() + "/two";
        writePicture(pic + ".bmp", QSize(10, 10), Qt::blue);
        env.set("last image2 name", pic + ".bmp");
        env.set("update image 2 each", "yes");
        env.set("cust tag1 string", "%time%");
        env.set("cust tag1 string before", "Time:");
        env.set("cust tag2 string before", "no tag");
        {
            QFile f(customFolder + "viewercustomtempout1.txt");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("10:42\r\n");
        }
        auto w = env.open();
        QCOMPARE(inside(w).tagLabel(1)->text(), QStringLiteral("Time: 10:42 "));
        QCOMPARE(inside(w).tagLabel(2)->text(), QStringLiteral("Customtag2"));
        QCOMPARE(imageReloadCount, 1);
        writePicture(pic + ".bmp", QSize(10, 10), Qt::green);
        for (int refresh = 2; refresh <= 60; ++refresh)
            inside(w).customnow();
        QCOMPARE(inside(w).picture(2)->picture().pixelColor(0, 0), QColor(Qt::blue));
        inside(w).customnow();
        QCOMPARE(inside(w).picture(2)->picture().pixelColor(0, 0), QColor(Qt::green));
        // A picture that no longer loads leaves its message in the hidden memo only.
        QFile::resize(pic + ".bmp", 30);
        inside(w).customnow();
        QCOMPARE(inside(w).picture(2)->picture().pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(inside(w).ui->Memoerror->toPlainText().count('\n'), 1);
        QCOMPARE(env.errors.messages, QStringList());
    }
};

QTEST_MAIN(TestFormcustom2)
#include "tst_formcustom2.moc"
