#include "customscreenenv.h"
#include "replacecount.h"
#include "customscreen/customstate.h"
#include "customscreen/formcustom2.h"
#include "instruments/shadowlabel.h"
#include "platform/apperror.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/picturebox.h"
#include "ui_formcustom2.h"
#include "viewerstate.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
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
            QVERIFY2(!w->tagLabel(n)->isVisible(), qPrintable(QString::number(n)));
        QVERIFY(!w->ui->clock->isVisible());
        QVERIFY(!w->ui->Button1->isVisible());
        QVERIFY(w->sizeable() && w->Yes1->isChecked() && w->Yes2->isChecked());
        QVERIFY(w->No5->isChecked() && w->No6->isChecked() && w->no9->isChecked() && w->No7->isChecked());
        QCOMPARE(env.settingsBytes(), QByteArray());
        // The 100 geometry keys in one replacement of the file.
        ReplaceCount replaced(env.iniPath());
        QVERIFY(replaced.isValid());
        w->close();
        QCOMPARE(replaced.take(), 1);
        QVERIFY(!w->isVisible());

        QFile golden(QStringLiteral(SKYGLASS_FIXTURES "/custom-screen-empty.ini"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        const QByteArray expected = golden.readAll();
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
        QCOMPARE(w->tagLabel(5)->isVisible(), labelShown);
        QCOMPARE(w->ui->clock->isVisible(), labelShown);
        QCOMPARE(w->picture(3)->isVisible(), labelShown);
        QCOMPARE(w->ui->Imageback->isVisible(), labelShown);
        QVERIFY(w->tagLabel(30)->isVisible());
        QVERIFY(!w->tagLabel(6)->isVisible());
        QCOMPARE(w->Yes8->isChecked(), reloadYes);
        QCOMPARE(w->No6->isChecked(), !reloadYes);
        QVERIFY(w->No5->isChecked());
        QCOMPARE(w->Yes1->isChecked(), scrollYes);
        QCOMPARE(w->sizeable(), scrollYes);
        QCOMPARE(w->Yes2->isChecked(), autoYes);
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
            QCOMPARE(w->picture(1)->size(), QSize(90, 45));
            w->tagLabel(5)->move(-20, -7);
            w->tagLabel(24)->resize(300, 40);
            w->Savesettingsnow1->trigger();
            QCOMPARE(env.number("last custtag5 left"), -20);
            QCOMPARE(env.number("last custtag5 top"), -7);
            QCOMPARE(env.number("last custtag24 width"), 300);
            // Dragged on after the save: the closing save stores the later place.
            w->tagLabel(5)->move(1500, 1200);
            w->picture(1)->setLeft(-33);
            w->close();
        }
        QCOMPARE(env.number("last custtag5 left"), 1500);
        QCOMPARE(env.number("last image1 left"), -33);
        QCOMPARE(env.number("last image1 width"), 90);
        auto w = env.open();
        QCOMPARE(w->tagLabel(5)->pos(), QPoint(1500, 1200));
        QCOMPARE(w->tagLabel(24)->size(), QSize(300, 40));
        QCOMPARE(w->picture(1)->geometry(), QRect(-33, 585, 90, 45));
        QVERIFY(!w->picture(1)->autoSize());
        QCOMPARE(w->OpenDialog2.FileName, env.root.path() + "/one.bmp");
        // The window keeps the size and place move() and resize() were given.
        QCOMPARE(w->size(), QSize(1033, 761));
        QCOMPARE(env.errors.messages, QStringList());
    }

    // A creation that stops at a failed step: its message, what was loaded
    // before it, and a stored layout that closing leaves as it was.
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
        QTest::newRow("data folder missing") << "<dataFolder>" << "/nonexistent-skyglass/"
                                             << "Invalid filename" << 0;
        QTest::newRow("custom folder from Windows") << "<customFolder>" << "C:\\crvhome\\webfiles\\"
                                                    << "Invalid filename" << 0;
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
            QVERIFY(!w->creationComplete());
            for (int n = 1; n <= 35; ++n) {
                const bool loaded = n <= slotsLoaded;
                QCOMPARE(tagSlots[n - 1].tagText.isEmpty(), !loaded);
                QCOMPARE(w->tagLabel(n)->font().bold(), loaded);
            }
            // Positions are read before the fonts: they stand for a failure at
            // a slot's font, not for one at a folder.
            QCOMPARE(w->tagLabel(30)->x(), slotsLoaded ? 7 : 367);
            QCOMPARE(w->width(), 1033);
            w->Savesettingsnow1->trigger();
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
            QCOMPARE(env.errors.messages, QStringList{"Unable to write to " + env.iniPath()});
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
        QCOMPARE(w->tagLabel(1)->text(), QStringLiteral("Time: 10:42 "));
        QCOMPARE(w->tagLabel(2)->text(), QStringLiteral("Customtag2"));
        QCOMPARE(imageReloadCount, 1);
        writePicture(pic + ".bmp", QSize(10, 10), Qt::green);
        for (int refresh = 2; refresh <= 60; ++refresh)
            w->customnow();
        QCOMPARE(w->picture(2)->picture().pixelColor(0, 0), QColor(Qt::blue));
        w->customnow();
        QCOMPARE(w->picture(2)->picture().pixelColor(0, 0), QColor(Qt::green));
        // A picture that no longer loads leaves its message in the hidden memo only.
        QFile::resize(pic + ".bmp", 30);
        w->customnow();
        QCOMPARE(w->picture(2)->picture().pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(w->ui->Memoerror->toPlainText().count('\n'), 1);
        QCOMPARE(env.errors.messages, QStringList());
    }
};

QTEST_MAIN(TestFormcustom2)
#include "tst_formcustom2.moc"
