#include "platform/addresstext.h"
#include "platform/apperror.h"
#include "platform/atomicfile.h"
#include "platform/autostart.h"
#include "platform/colours.h"
#include "platform/designfont.h"
#include "platform/folders.h"
#include "platform/screenfit.h"
#include "platform/textcodec.h"
#include "platform/trayicon.h"
#include "platform/windowactions.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include <QApplication>
#include <QScreen>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestPlatform : public QObject
{
    Q_OBJECT
private:
    // What a clean-up of temporaries finds at path: a plain file written
    // ageSeconds ago (kind "file"), a folder, or a link to keep, a file that
    // must survive the clean-up.
    static void makeSweepCandidate(const QString &path, const QString &kind, int ageSeconds, const QString &keep)
    {
        QFile kept(keep);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "link") {
            QVERIFY(QFile::link(keep, path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("half a write");
            f.flush();
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        }
    }

private slots:
    // A window of ours keeps its design font whatever the desktop's: also
    // below a control with a style sheet of its own (which Qt passes over
    // when the window's font changes), and a control's own point size from
    // its form becomes its height in pixels at 96 dpi. A dialog parented to
    // the window keeps the desktop's font.
    // Stored rectangles as a damaged file, a gone screen or a scaled desktop
    // leave them, against the one screen of the test platform.
    void windowsFitTheScreen_data()
    {
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<bool>("canShrink");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("on the screen") << QRect(a.x() + 10, a.y() + 20, 200, 100) << true
                                       << QRect(a.x() + 10, a.y() + 20, 200, 100);
        QTest::newRow("on no screen") << QRect(5000, 5000, 200, 100) << true
                                      << QRect(a.right() - 199, a.bottom() - 99, 200, 100);
        QTest::newRow("left of every screen") << QRect(-3000, -40, 200, 100) << true
                                              << QRect(a.x(), a.y(), 200, 100);
        QTest::newRow("huge size") << QRect(0, 0, 2147483647, 2147483647) << true << a;
        QTest::newRow("fixed size larger than the screen")
            << QRect(a.x() + 50, a.y() - 30, a.width() * 2, a.height() * 2) << false
            << QRect(a.topLeft(), QSize(a.width() * 2, a.height() * 2));
    }
    void windowsFitTheScreen()
    {
        QFETCH(QRect, wanted);
        QFETCH(bool, canShrink);
        QFETCH(QRect, expected);
        QCOMPARE(ScreenFit::fitWindow(wanted, canShrink), expected);
    }

    // A window too tall for its screen scrolls; where its width leaves room,
    // it grows by the vertical scroll bar, so its content shows whole beside
    // the bar and no horizontal bar appears. Sizes against the room the
    // screen leaves inside the window manager's frame.
    void windowTooTallGrowsByTheScrollBar_data()
    {
        QTest::addColumn<int>("narrower"); // than the room, in scroll bar widths and pixels
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("taller");   // than the room
        QTest::addColumn<bool>("horizontalBar");
        QTest::newRow("room for the bar and more") << 2 << 0 << 50 << false;
        QTest::newRow("room for the bar exactly") << 1 << 0 << 50 << false;
        QTest::newRow("a pixel short of room for the bar") << 1 << -1 << 50 << true;
        QTest::newRow("a pixel taller than the room") << 1 << 0 << 1 << false;
        QTest::newRow("as tall as the room: as designed") << 1 << 0 << 0 << false;
    }
    void windowTooTallGrowsByTheScrollBar()
    {
        QFETCH(int, narrower);
        QFETCH(int, pixels);
        QFETCH(int, taller);
        QFETCH(bool, horizontalBar);
        // The frame the window manager gives a window.
        QWidget probe;
        probe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&probe));
        const QMargins frame = probe.windowHandle()->frameMargins();
        probe.hide();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize room = area.size().shrunkBy(frame);
        const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QSize design(room.width() - narrower * bar - pixels, room.height() + taller);

        QWidget window;
        window.setFixedSize(design);
        auto *content = new QLabel(QStringLiteral("content"), &window);
        content->setGeometry(QRect(QPoint(0, 0), design));
        ScreenFit::placeInReach(&window, QPoint(0, 0));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (taller <= 0) {
            QTRY_COMPARE(window.size(), design);
            QVERIFY(!window.findChild<QScrollArea *>());
            return;
        }
        const QSize shown(std::min(design.width() + bar, room.width()), room.height());
        QTRY_COMPARE(window.size(), shown);
        auto *scroll = window.findChild<QScrollArea *>();
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        QCOMPARE(scroll->horizontalScrollBar()->isVisible(), horizontalBar);
        if (!horizontalBar)
            QVERIFY2(scroll->viewport()->width() >= design.width(),
                     qPrintable(QStringLiteral("%1 px of %2 beside the bar").arg(scroll->viewport()->width()).arg(design.width())));
    }

    void childSizesAndPositionsBounded()
    {
        const QSize largest = ScreenFit::largestAvailableSize();
        QCOMPARE(ScreenFit::boundedSize(QSize(2147483647, 17000)), largest);
        QCOMPARE(ScreenFit::boundedSize(QSize(-5, 40)), QSize(0, qMin(40, largest.height())));
        QCOMPARE(ScreenFit::boundedSize(QSize(120, 80)), QSize(120, 80));
        QCOMPARE(ScreenFit::boundedPosition(QPoint(1300, 950)), QPoint(1300, 950));
        QCOMPARE(ScreenFit::boundedPosition(QPoint(2147483647, -2147483647)),
                 QPoint(2 * largest.width(), -2 * largest.height()));
    }

    void designFontWhateverTheDesktopFont_data()
    {
        QTest::addColumn<QFont>("desktop");
        QTest::newRow("8 pt") << QFont("DejaVu Sans", 8);
        QTest::newRow("12 pt serif") << QFont("DejaVu Serif", 12);
        QFont px;
        px.setPixelSize(24);
        QTest::newRow("24 px") << px;
    }
    void designFontWhateverTheDesktopFont()
    {
        QFETCH(QFont, desktop);
        const QFont before = QApplication::font();
        QApplication::setFont(desktop);
        {
            QWidget window;
            auto *styled = new QWidget(&window);
            styled->setStyleSheet("QLabel { color: white; }");
            auto *inStyled = new QLabel("in styled", styled);
            auto *plain = new QLabel("plain", &window);
            auto *heading = new QLabel("heading", &window);
            QFont nine("Arial", 9);
            nine.setBold(true);
            heading->setFont(nine);
            QDialog dialog(&window);
            auto *inDialog = new QLabel("dialog", &dialog);

            useDesignFont(&window, "MS Sans Serif");
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));

            for (QWidget *w : {static_cast<QWidget *>(inStyled), static_cast<QWidget *>(plain)}) {
                QCOMPARE(QFontInfo(w->font()).pixelSize(), designFontPixels);
                QCOMPARE(QFontInfo(w->font()).family(), QStringLiteral("DejaVu Sans"));
            }
            QCOMPARE(QFontInfo(heading->font()).pixelSize(), 12);
            QCOMPARE(QFontInfo(heading->font()).family(), QStringLiteral("DejaVu Sans"));
            QVERIFY(heading->font().bold());
            QCOMPARE(inDialog->font(), QApplication::font(inDialog));
        }
        QApplication::setFont(before);
    }

    void colourIntegers_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("black") << 0 << QColor(0, 0, 0);
        QTest::newRow("red is the low byte") << 255 << QColor(255, 0, 0);
        QTest::newRow("yellow") << 65535 << QColor(255, 255, 0);
        QTest::newRow("green") << 65280 << QColor(0, 255, 0);
        QTest::newRow("white") << 16777215 << QColor(255, 255, 255);
        QTest::newRow("mixed") << 13615474 << QColor(114, 193, 207);
    }
    void colourIntegers()
    {
        QFETCH(int, value);
        QFETCH(QColor, colour);
        QCOMPARE(colorFromInt(value), colour);
        QCOMPARE(colorToInt(colour), value);
    }

    void systemColoursResolveToRgb()
    {
        // A system colour (negative) reads as some real colour and is stored as RGB.
        const QColor c = colorFromInt(int(0x8000000F));
        QVERIFY(c.isValid());
        QVERIFY(colorToInt(c) >= 0);
    }

    // What is shown of an address never holds its user name or password,
    // also where QUrl would refuse the address or take the user for a scheme.
    void addressShownWithoutUserInfo_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("user and password") << "http://weather:s3cret@station.example/clientraw.txt"
                                           << "http://station.example/clientraw.txt";
        QTest::newRow("user only, https, port") << "https://weather@station.example:8443/x" << "https://station.example:8443/x";
        QTest::newRow("@ in the password") << "http://u:p@ss@host/a" << "http://host/a";
        QTest::newRow("blank in the password") << "http://u:p ss@host/a" << "http://host/a";
        QTest::newRow("no scheme") << "u:pw@host/clientraw.txt" << "host/clientraw.txt";
        QTest::newRow("@ after the host is kept") << "http://host/a@b?c=d@e" << "http://host/a@b?c=d@e";
        QTest::newRow("@ in the query only") << "http://host?mail=a@b" << "http://host?mail=a@b";
        QTest::newRow("no user") << "http://host:81/x" << "http://host:81/x";
        QTest::newRow("file path") << "/home/me/a@b/clientraw.txt" << "/home/me/a@b/clientraw.txt";
        QTest::newRow("windows path") << "C:\\wd\\clientraw.txt" << "C:\\wd\\clientraw.txt";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("scheme only") << "http://" << "http://";
    }
    void addressShownWithoutUserInfo()
    {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QCOMPARE(addressForDisplay(address), shown);
    }

    void windows1252()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = fromWindows1252(all);
        QCOMPARE(text.at(0xB0), QChar(0x00B0));
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        QCOMPARE(text.at(0x9F), QChar(0x0178));
        QCOMPARE(toWindows1252(text), all);
        QCOMPARE(toWindows1252(QStringLiteral("\u4E2D")), QByteArray("?"));
    }

    void folderParts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("windows") << "C:\\data\\clientraw.txt" << "C:\\data\\";
        QTest::newRow("posix") << "/srv/wx/clientraw.txt" << "/srv/wx/";
        QTest::newRow("mixed, last separator wins") << "/mnt/share\\wx\\c.txt" << "/mnt/share\\wx\\";
        QTest::newRow("bare name") << "clientraw.txt" << "";
        QTest::newRow("folder already") << "/srv/wx/" << "/srv/wx/";
    }
    void folderParts()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(folderPart(path), folder);
    }

    void configFolderFollowsXdg()
    {
        QTemporaryDir dir;
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        QCOMPARE(configFolder(), dir.path() + "/skyglass/");
        QVERIFY(QFileInfo(dir.path() + "/skyglass").isDir());
        QCOMPARE(profilePath("crvviewer.ini"), dir.path() + "/skyglass/crvviewer.ini");
        QCOMPARE(profilePath("/abs/crvviewer.ini"), QStringLiteral("/abs/crvviewer.ini"));
        qunsetenv("XDG_CONFIG_HOME");
    }

    void autostartExecLine_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/skyglass" << "\"/usr/bin/skyglass\"";
        QTest::newRow("blanks") << "/opt/my apps/skyglass" << "\"/opt/my apps/skyglass\"";
        QTest::newRow("quote") << "/opt/a\"b/skyglass" << "\"/opt/a\\\\\"b/skyglass\"";
        QTest::newRow("percent") << "/opt/100%/skyglass" << "\"/opt/100%%/skyglass\"";
        QTest::newRow("dollar and backtick") << "/opt/$x`y/s" << "\"/opt/\\\\$x\\\\`y/s\"";
        QTest::newRow("backslash") << "/opt/a\\b/s" << "\"/opt/a\\\\\\\\b/s\"";
    }
    void autostartExecLine()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(Autostart::execLine(program), exec);
    }

    void autostartEntryCreatedAndRemoved()
    {
        QTemporaryDir dir;
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        Autostart a(QStringLiteral("/opt/weather tools/sky glass"));
        QVERIFY(!a.isAutostart());
        a.setAutostart(true);
        QCOMPARE(a.entryPath(), dir.path() + "/autostart/skyglass.desktop");
        QFile f(a.entryPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray entry = f.readAll();
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        QVERIFY(entry.contains("\nExec=\"/opt/weather tools/sky glass\"\n"));
        a.setAutostart(false);
        QVERIFY(!a.isAutostart());
        a.setAutostart(false); // removing twice is no error
        qunsetenv("XDG_CONFIG_HOME");
    }

    // A launcher reads the entry line by line: a line break in the program's
    // path would start a line of the path's choosing.
    void autostartRefusesALineBreakInThePath_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("newline") << "/opt/x\nX-Injected=1\nExec=/bin/evil/skyglass";
        QTest::newRow("carriage return") << "/opt/x\rExec=/bin/evil/skyglass";
    }
    void autostartRefusesALineBreakInThePath()
    {
        QFETCH(QString, program);
        QTemporaryDir dir;
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        Autostart a(program);
        QString message;
        try {
            a.setAutostart(true);
        } catch (const AppError &e) {
            message = e.message();
        }
        qunsetenv("XDG_CONFIG_HOME");
        QVERIFY2(message.contains("line break"), qPrintable(message));
        QVERIFY(!QFile::exists(a.entryPath()));
    }

    // Only our own temporaries, only old ones, only plain files.
    void staleTemporariesRemoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<QString>("kind"); // file, folder or link
        QTest::addColumn<bool>("removed");
        QTest::newRow("ours, old") << "crvviewer.ini.a8Zq3k.tmp" << 600 << "file" << true;
        QTest::newRow("ours, young: another instance is writing") << "crvviewer.ini.a8Zq3k.tmp" << 10 << "file" << false;
        QTest::newRow("a user's backup") << "crvviewer.ini.backup" << 600 << "file" << false;
        QTest::newRow("a user's backup ending in .tmp") << "crvviewer.ini.my.tmp" << 600 << "file" << false;
        QTest::newRow("another file's") << "crvscreen.ini.a8Zq3k.tmp" << 600 << "file" << false;
        QTest::newRow("a folder of that shape") << "crvviewer.ini.a8Zq3k.tmp" << 600 << "folder" << false;
        QTest::newRow("a link of that shape") << "crvviewer.ini.a8Zq3k.tmp" << 600 << "link" << false;
    }
    void staleTemporariesRemoved()
    {
        QFETCH(QString, name);
        QFETCH(int, ageSeconds);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString target = dir.filePath("crvviewer.ini");
        const QString path = dir.filePath(name);
        const QString keep = dir.filePath("kept");
        makeSweepCandidate(path, kind, ageSeconds, keep);
        if (QTest::currentTestFailed())
            return;
        AtomicFile::removeStaleTemporaries(target);
        QCOMPARE(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink(), removed);
        QVERIFY(QFile::exists(keep));
    }

    // The sweep of a whole folder at start: any target's temporaries, by
    // their shape alone, and still only old plain files.
    void folderSweepTakesOnlyOurTemporaries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removed");
        QTest::newRow("a download's, old") << "last31daysdata.inf.a8Zq3k.skyglass.tmp" << 600 << "file" << true;
        QTest::newRow("a page's, old") << "video2.html.Q1w2E3.skyglass.tmp" << 600 << "file" << true;
        QTest::newRow("a page's, young") << "video2.html.Q1w2E3.skyglass.tmp" << 10 << "file" << false;
        QTest::newRow("a user's file ending in .tmp") << "notes.backup.tmp" << 600 << "file" << false;
        QTest::newRow("a user's file of the old shape") << "photo.a8Zq3k.tmp" << 600 << "file" << false;
        QTest::newRow("a folder of our shape") << "x.a8Zq3k.skyglass.tmp" << 600 << "folder" << false;
        QTest::newRow("a link of our shape") << "x.a8Zq3k.skyglass.tmp" << 600 << "link" << false;
    }
    void folderSweepTakesOnlyOurTemporaries()
    {
        QFETCH(QString, name);
        QFETCH(int, ageSeconds);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QString keep = dir.filePath("kept");
        makeSweepCandidate(path, kind, ageSeconds, keep);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(AtomicFile::removeStaleTemporariesIn(dir.path() + "/"), removed ? 1 : 0);
        QCOMPARE(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink(), removed);
        QVERIFY(QFile::exists(keep));
    }

    // What a killed write leaves is what the sweep takes: the shape is one.
    void killedWriteLeavesWhatTheSweepTakes()
    {
        QTemporaryDir dir;
        AtomicFile file(dir.filePath("tempdirplot.bmp"));
        QVERIFY(file.open());
        QVERIFY(file.write("BM"));
        const QStringList left = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(left.size(), 1);
        QVERIFY2(AtomicFile::isTemporary(left.first()), qPrintable(left.first()));
        QVERIFY(AtomicFile::isTemporaryOf(left.first(), dir.filePath("tempdirplot.bmp")));
        QCOMPARE(AtomicFile::removeStaleTemporariesIn(dir.path(), -60), 1);
    }

    // The rename would replace a file whatever its mode; a read-only target
    // is refused with its reason, and stays as it was.
    void readOnlyTargetIsNotReplaced()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("video1.html");
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup));
        QString error;
        QVERIFY(!AtomicFile::writeWhole(target, "new", &error));
        QVERIFY2(error.contains("read-only"), qPrintable(error));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"video1.html"});
    }

    void guardKeepsWorkDoneBeforeTheError()
    {
        RecordingErrorHandler rec;
        setErrorHandler(&rec);
        int steps = 0;
        guarded([&] {
            ++steps;
            throw AppError(QStringLiteral("'x' is not a valid integer value"));
            ++steps;
        });
        setErrorHandler(nullptr);
        QCOMPARE(steps, 1);
        QCOMPARE(rec.messages, QStringList{QStringLiteral("'x' is not a valid integer value")});
    }

    void withoutATrayTheWindowIsMinimisedNotHidden()
    {
        // The offscreen platform has no tray, like a desktop without one.
        QWidget window;
        window.show();
        TrayIcon tray(&window);
        QVERIFY(!TrayIcon::available());
        QVERIFY(!tray.minimiseToTray());
        QVERIFY(window.isVisible());
        QVERIFY(window.windowState() & Qt::WindowMinimized);
        tray.restore();
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
    }

    void rollUpAndDownAgain()
    {
        QMainWindow window;
        QMenu *menu = window.menuBar()->addMenu(QStringLiteral("&Window"));
        window.setCentralWidget(new QWidget);
        window.resize(400, 300);
        window.show();
        TrayIcon tray(&window);
        WindowActions actions(&window, menu, &tray);
        QCOMPARE(actions.rollUp()->text(), QStringLiteral("Roll up"));
        actions.rollUp()->trigger();
        QCOMPARE(actions.rollUp()->text(), QStringLiteral("Roll down"));
        QTRY_VERIFY(window.height() < 100);
        actions.rollUp()->trigger();
        QTRY_COMPARE(window.height(), 300);
        QCOMPARE(actions.rollUp()->text(), QStringLiteral("Roll up"));
        actions.alwaysOnTop()->setChecked(true);
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(window.isVisible());
    }

    void defaultHandlerShowsOneBoxAtATime()
    {
        MessageBoxErrorHandler handler;
        int boxesSeen = -1;
        QTimer::singleShot(50, [&] {
            // An error raised while the box is open (a timer keeps firing) is not stacked.
            handler.showError(QStringLiteral("second"));
            boxesSeen = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<QMessageBox *>(w) && w->isVisible())
                    ++boxesSeen;
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        handler.showError(QStringLiteral("first"));
        QCOMPARE(boxesSeen, 1);
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
