#include "mediaenv.h"
#include "sidewindows/flashpage.h"
#include "webcamaccess.h"
#include "ui_formwebcam.h"

#include <QtTest>

// The movie window over the fake player and browser: what it stores, which
// page it writes, where it navigates and what it asks of the player.
class TestFormwebcam : public QObject
{
    Q_OBJECT
private:
    static FakeVideoPlayer *player(TFormwebcam &w) { return static_cast<FakeVideoPlayer *>(inside(w).VideoGrabber1); }
    static FakeWebView *browser(TFormwebcam &w) { return static_cast<FakeWebView *>(inside(w).WebBrowser1); }
    static QStringList opened(TFormwebcam &w) { return player(w)->calls.filter(QRegularExpression("^open ")); }
    static QString page(int n) { return programFolder + QStringLiteral("video%1.html").arg(n); }

private slots:
    void creationReadsTheFlashBox_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("flash");
        QTest::newRow("yes") << QByteArray("[movie image to use]\r\nflash=yes\r\n") << true;
        QTest::newRow("no") << QByteArray("[movie image to use]\r\nflash=no\r\n") << false;
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("other spelling") << QByteArray("[movie image to use]\r\nflash=Yes\r\n") << false;
    }
    void creationReadsTheFlashBox()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, flash);
        MediaEnv env;
        env.writeSettings(settings);
        TFormwebcam w;
        QCOMPARE(inside(w).ui->CheckBox1->isChecked(), flash);
        QCOMPARE(inside(w).WebBrowser1->isHidden(), !flash);
        QCOMPARE(inside(w).VideoGrabber1->isHidden(), flash);
        // The browser got its first page before the window showed.
        QCOMPARE(browser(w)->prepared, 1);
        // A box that stays unticked writes nothing.
        QCOMPARE(env.settingsBytes(), flash ? QByteArray("[movie image to use]\r\nflash=yes\r\n") : settings);
    }

    // Flash mode at showing opens the player on file #1 and navigates to
    // the page already on disk; outside it, the player opens whatever is stored.
    void showing_data()
    {
        QTest::addColumn<bool>("flash");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("navigates");
        QTest::newRow("player, file there") << false << true << true << false;
        QTest::newRow("player, file gone") << false << false << true << false;
        QTest::newRow("flash, file there") << true << true << true << true;
        QTest::newRow("flash, file gone") << true << false << false << false;
    }
    void showing()
    {
        QFETCH(bool, flash);
        QFETCH(bool, fileThere);
        QFETCH(bool, opens);
        QFETCH(bool, navigates);
        MediaEnv env;
        const QString movie = fileThere ? env.file("cam.avi") : env.dir.filePath("gone.avi");
        env.writeSettings("[movie image to use]\r\nfilename=" + movie.toUtf8() + "\r\nflash=" + (flash ? "yes" : "no")
                          + "\r\n");
        TFormwebcam w;
        w.show();
        QCOMPARE(opened(w), opens ? QStringList{"open " + movie} : QStringList());
        QCOMPARE(browser(w)->navigated, navigates ? QStringList{page(1)} : QStringList());
        QVERIFY(!QFile::exists(page(1)));
        QCOMPARE(env.errors.messages, QStringList());
    }

    void storedZoom_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("error");
        QTest::newRow("in range") << "250" << 250 << "250" << "";
        QTest::newRow("zero") << "0" << 1 << "1" << "";
        QTest::newRow("too large") << "900" << 500 << "500" << "";
        QTest::newRow("negative") << "-7" << 1 << "1" << "";
        QTest::newRow("design value") << "100" << 100 << "100" << "";
        QTest::newRow("empty") << "" << 100 << "" << "";
        QTest::newRow("not a number") << "abc" << 100 << "abc" << "'abc' is not a valid integer value";
    }
    void storedZoom()
    {
        QFETCH(QString, stored);
        QFETCH(int, position);
        QFETCH(QString, after);
        QFETCH(QString, error);
        MediaEnv env;
        const QString movie = env.file("cam.avi");
        env.writeSettings("[movie image to use]\r\nfilename=" + movie.toUtf8() + "\r\nsize of capture image="
                          + stored.toUtf8() + "\r\n");
        TFormwebcam w;
        w.show();
        QCOMPARE(inside(w).ui->TrackBar2->value(), position);
        QCOMPARE(player(w)->zoom, position);
        QCOMPARE(env.value("movie image to use", "size of capture image"), after);
        QCOMPARE(env.errors.messages, error.isEmpty() ? QStringList() : QStringList{error});
        // A bad zoom ends the showing before the file is set and opened.
        QCOMPARE(opened(w), error.isEmpty() ? QStringList{"open " + movie} : QStringList());
    }

    void zoomFollowsTheTrackBar()
    {
        MediaEnv env;
        TFormwebcam w;
        w.show();
        inside(w).ui->TrackBar2->setValue(42);
        QCOMPARE(player(w)->zoom, 42);
        QCOMPARE(env.value("movie image to use", "size of capture image"), QStringLiteral("42"));
    }

    // Choose #1 and #3 in Flash mode write and show the page instead of
    // opening the player; Choose #2 does both.
    void choose_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("flash");
        QTest::addColumn<bool>("opens");
        QTest::newRow("#1 player") << 1 << false << true;
        QTest::newRow("#2 player") << 2 << false << true;
        QTest::newRow("#3 player") << 3 << false << true;
        QTest::newRow("#1 flash") << 1 << true << false;
        QTest::newRow("#2 flash") << 2 << true << true;
        QTest::newRow("#3 flash") << 3 << true << false;
    }
    void choose()
    {
        QFETCH(int, n);
        QFETCH(bool, flash);
        QFETCH(bool, opens);
        MediaEnv env;
        env.writeSettings(flash ? "[movie image to use]\r\nflash=yes\r\n" : "");
        const QString movie = env.file(QStringLiteral("web cam/\u00e9t\u00e9 \"1\".swf"));
        TFormwebcam w;
        w.show();
        player(w)->calls.clear();
        browser(w)->navigated.clear();
        env.scripted.answer(movie);
        QPushButton *button[] = {inside(w).ui->Button1, inside(w).ui->Button2, inside(w).ui->Button5};
        button[n - 1]->click();

        QCOMPARE(env.value(TFormwebcamTestAccess::movieSection(n), "filename"), movie);
        QCOMPARE(inside(w).VideoGrabber1->PlayerFileName(), movie);
        QCOMPARE(opened(w), opens ? QStringList{"open " + movie} : QStringList());
        QCOMPARE(browser(w)->navigated, flash ? QStringList{page(n)} : QStringList());
        for (int k = 1; k <= 3; ++k) {
            QFile f(page(k));
            QCOMPARE(f.exists(), flash && k == n);
            if (f.exists()) {
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), flashPage(movie));
            }
        }
        QCOMPARE(env.errors.messages, QStringList());
    }

    void chooseNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("file not there") << false;
    }
    void chooseNothing()
    {
        QFETCH(bool, cancel);
        MediaEnv env;
        env.writeSettings("[movie image to use]\r\nflash=yes\r\n");
        TFormwebcam w;
        w.show();
        const QByteArray before = env.settingsBytes();
        const QStringList calls = player(w)->calls;
        if (cancel)
            env.scripted.cancel();
        else
            env.scripted.answer(env.dir.filePath("gone.swf"));
        inside(w).ui->Button1->click();
        QCOMPARE(env.settingsBytes(), before);
        QCOMPARE(player(w)->calls, calls);
        QCOMPARE(browser(w)->navigated, QStringList());
        QVERIFY(!QFile::exists(page(1)));
    }

    // Load now opens the player in either mode, and in Flash mode the page
    // as it is on disk: one never written is navigated to all the same.
    void loadNow_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("flash");
        for (int n = 1; n <= 3; ++n) {
            QTest::addRow("#%d player", n) << n << false;
            QTest::addRow("#%d flash", n) << n << true;
        }
    }
    void loadNow()
    {
        QFETCH(int, n);
        QFETCH(bool, flash);
        MediaEnv env;
        const QString movie = env.file(QStringLiteral("clip%1.avi").arg(n));
        env.writeSettings("[" + TFormwebcamTestAccess::movieSection(n).toUtf8() + "]\r\nfilename=" + movie.toUtf8()
                          + "\r\n");
        TFormwebcam w;
        inside(w).ui->CheckBox1->setChecked(flash);
        w.show();
        player(w)->calls.clear();
        browser(w)->navigated.clear();
        QPushButton *button[] = {inside(w).ui->Button4, inside(w).ui->Button3, inside(w).ui->Button6};
        button[n - 1]->click();
        QCOMPARE(player(w)->calls, QStringList{"open " + movie});
        QCOMPARE(browser(w)->navigated, flash ? QStringList{page(n)} : QStringList());
        QVERIFY(!QFile::exists(page(n)));
    }

    // A clip moved away since it was chosen opens nothing, and the window
    // says that it is missing, where the player's complaints go.
    void loadNowOfAMissingFileSaysSo()
    {
        MediaEnv env;
        const QString gone = env.dir.filePath("gone.avi");
        env.writeSettings("[movie image to use2]\r\nfilename=" + gone.toUtf8()
                          + "\r\n[movie image to use]\r\nflash=yes\r\n");
        TFormwebcam w;
        w.show();
        player(w)->calls.clear();
        browser(w)->navigated.clear();
        inside(w).ui->Memoerror->clear();
        inside(w).ui->Button3->click();
        QCOMPARE(player(w)->calls, QStringList());
        QCOMPARE(browser(w)->navigated, QStringList());
        const QString said = inside(w).ui->Memoerror->toPlainText();
        QVERIFY2(said.contains(QDir::toNativeSeparators(gone)) && said.contains("missing"), qPrintable(said));
        QVERIFY(inside(w).ui->Memoerror->isVisible());
    }

    // The page cannot be written: the I/O error is shown and the handler
    // ends before the navigation; the name was stored already.
    void folderInTheWayOfThePage()
    {
        MediaEnv env;
        env.writeSettings("[movie image to use]\r\nflash=yes\r\n");
        QVERIFY(QDir().mkdir(page(1)));
        const QString movie = env.file("cam.swf");
        TFormwebcam w;
        w.show();
        env.scripted.answer(movie);
        inside(w).ui->Button1->click();
        QCOMPARE(env.errors.messages, QStringList{"File access denied"});
        QCOMPARE(browser(w)->navigated, QStringList());
        QCOMPARE(env.value("movie image to use", "filename"), movie);
        QCOMPARE(inside(w).VideoGrabber1->PlayerFileName(), movie);
        QVERIFY(QFileInfo(page(1)).isDir());
    }

    // Navigation and player errors land in the memo as they are, as text.
    void errorsGoToTheMemo()
    {
        MediaEnv env;
        const QString movie = env.file("clip.avi");
        env.writeSettings("[movie image to use]\r\nfilename=" + movie.toUtf8() + "\r\n");
        TFormwebcam w;
        inside(w).ui->CheckBox1->setChecked(true);
        w.show();
        browser(w)->refusal = QStringLiteral("Cannot open <b>page</b>");
        inside(w).ui->Button4->click();
        emit inside(w).VideoGrabber1->errorText(QStringLiteral("Cannot play <i>clip</i>: bad data"));
        QCOMPARE(inside(w).ui->Memoerror->toPlainText(),
                 QStringLiteral("Cannot open <b>page</b>\nCannot play <i>clip</i>: bad data"));
        QCOMPARE(env.errors.messages, QStringList());
    }

    // A player that neither shows the clip nor reports it within the bound
    // is reported in the memo and stopped, once; one that reports or plays
    // in time is left alone. A clip that then plays clears the memo.
    void silentPlayerIsReported_data()
    {
        QTest::addColumn<QString>("player"); // what the player does after opening: nothing, error, picture
        QTest::addColumn<QString>("memo");
        QTest::newRow("says nothing") << "nothing"
                                      << "Cannot play <clip>: no picture and no error came from the player within 1 s "
                                         "(the file did not finish loading)";
        QTest::newRow("reports an error") << "error" << "Cannot play <clip>: bad data";
        QTest::newRow("shows a picture") << "picture" << "";
    }
    void silentPlayerIsReported()
    {
        QFETCH(QString, player);
        QFETCH(QString, memo);
        MediaEnv env;
        const QString movie = env.file("clip.avi");
        memo.replace("<clip>", movie);
        env.writeSettings("[movie image to use]\r\nfilename=" + movie.toUtf8() + "\r\n");
        TFormwebcam w;
        inside(w).playWatch->setInterval(30);
        FakeVideoPlayer *fake = TestFormwebcam::player(w);
        fake->state = QStringLiteral("the file did not finish loading");
        w.show();
        QCOMPARE(opened(w), QStringList{"open " + movie});
        if (player == "error")
            emit fake->errorText("Cannot play " + movie + ": bad data");
        else if (player == "picture")
            emit fake->pictureShown();
        // A silent player is reported once its watch runs out; one that said
        // something has its watch stopped at once, so that nothing more can
        // be said of this clip however long the test then waited.
        if (player == "nothing")
            QTRY_COMPARE_WITH_TIMEOUT(inside(w).ui->Memoerror->toPlainText(), memo, 10000);
        QVERIFY(!inside(w).playWatch->isActive());
        QCOMPARE(inside(w).ui->Memoerror->toPlainText(), memo);
        QCOMPARE(fake->calls.contains("stop"), player == "nothing");
        QCOMPARE(env.errors.messages, QStringList());

        // The next clip plays: what was said of the last one goes, and its
        // watch is stopped by the picture.
        inside(w).ui->Button4->click();
        emit fake->pictureShown();
        QCOMPARE(inside(w).ui->Memoerror->toPlainText(), QString());
        QVERIFY(!inside(w).playWatch->isActive());
        QCoreApplication::processEvents();
        QCOMPARE(inside(w).ui->Memoerror->toPlainText(), QString());
    }

    void flashBoxWritesAtOnce()
    {
        MediaEnv env;
        TFormwebcam w;
        w.show();
        inside(w).ui->CheckBox1->setChecked(true);
        QCOMPARE(env.value("movie image to use", "flash"), QStringLiteral("yes"));
        QVERIFY(inside(w).WebBrowser1->isVisible());
        QVERIFY(!inside(w).VideoGrabber1->isVisible());
        inside(w).ui->CheckBox1->setChecked(false);
        QCOMPARE(env.value("movie image to use", "flash"), QStringLiteral("no"));
        QVERIFY(!inside(w).WebBrowser1->isVisible());
        QVERIFY(inside(w).VideoGrabber1->isVisible());
    }

    // "play" only puts back the view the box calls for.
    void playShowsTheViewOfTheBox()
    {
        MediaEnv env;
        TFormwebcam w;
        inside(w).ui->CheckBox1->setChecked(true);
        w.show();
        inside(w).WebBrowser1->hide();
        inside(w).VideoGrabber1->show();
        const QByteArray settings = env.settingsBytes();
        player(w)->calls.clear();
        inside(w).ui->SpeedButton4->click();
        QVERIFY(inside(w).WebBrowser1->isVisible());
        QVERIFY(!inside(w).VideoGrabber1->isVisible());
        QCOMPARE(env.settingsBytes(), settings);
        QCOMPARE(player(w)->calls, QStringList());
    }

    void transportButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("call");
        QTest::newRow("pause") << 2 << "pause";
        QTest::newRow("stop") << 3 << "stop";
        QTest::newRow("rewinds") << 5 << "rewind";
        QTest::newRow("fast forwards") << 6 << "fast forward";
    }
    void transportButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, call);
        MediaEnv env;
        TFormwebcam w;
        w.show();
        player(w)->calls.clear();
        w.findChild<QToolButton *>(QStringLiteral("SpeedButton%1").arg(button))->click();
        QCOMPARE(player(w)->calls, QStringList{call});
    }

    // Reverse play is offered only by a player that can do it.
    void playBackwards_data()
    {
        QTest::addColumn<bool>("can");
        QTest::newRow("player without it") << false;
        QTest::newRow("player with it") << true;
    }
    void playBackwards()
    {
        QFETCH(bool, can);
        MediaEnv env;
        setVideoPlayerFactory([can](QWidget *parent) {
            auto *p = new FakeVideoPlayer(parent);
            p->backwards = can;
            return p;
        });
        TFormwebcam w;
        w.show();
        QCOMPARE(inside(w).ui->SpeedButton1->isEnabled(), can);
        QVERIFY(inside(w).ui->SpeedButton1->toolTip().startsWith(QLatin1String("play backwards")));
        player(w)->calls.clear();
        inside(w).ui->SpeedButton1->click();
        QCOMPARE(player(w)->calls, can ? QStringList{"backwards"} : QStringList());
    }

    void trackBarIsThePlayers()
    {
        MediaEnv env;
        TFormwebcam w;
        QCOMPARE(player(w)->trackBar, inside(w).ui->TrackBar1);
    }
};

QTEST_MAIN(TestFormwebcam)
#include "tst_formwebcam.moc"
