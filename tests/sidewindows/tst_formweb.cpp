/*
 * Tests the web browser side window over a fake web view. Each test builds a MediaEnv, creates and
 * shows a TFormweb, then drives its edit boxes, its Load buttons or the view's signals. It then
 * checks what was stored under "web view", what the fake view navigated to, and what the status
 * line and progress bar show. The helpers reach widgets by object name or through inside(w). The
 * tests that change the sandbox variable or the root check put both back, so later tests see the
 * process as it was.
 */
#include "mediaenv.h"
#include "webaccess.h"
#include "ui_formweb.h"
#include "platform/backendmodule.h"
#include "platform/webview.h"

#include <QDir>
#include <QLabel>
#include <QtTest>

// The browser window over the fake view: addresses stored and opened one
// bookmark at a time, and the status line and bar fed from the view.
class TestFormweb : public QObject
{
    Q_OBJECT
private:
    // The cast is only valid while the window was built over the fake view; the MediaEnv::Real
    // test never calls this helper.
    static FakeWebView *browser(TFormweb &w) { return static_cast<FakeWebView *>(inside(w).WebBrowser1); }
    // Box names are built from n, which runs 1 to 4 in these tests; a name not found gives a null
    // pointer.
    static QLineEdit *edit(TFormweb &w, int n) { return w.findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(n)); }
    static QPushButton *load(TFormweb &w, int n)
    {
        return w.findChild<QPushButton *>(QStringLiteral("Button%1").arg(n));
    }
    // The first box's key carries no number, so key(1) is "location" and key(3) is "location3".
    static QString key(int n) { return n == 1 ? QStringLiteral("location") : QStringLiteral("location%1").arg(n); }

private slots:
    void showingFillsTheBoxesAndOpensNothing()
    {
        MediaEnv env;
        // No location2 is written, so box 2 must come up empty. "LOCATION3" in capitals with
        // blanks around its value must still fill box 3, trimmed.
        env.writeSettings("[web view]\r\nlocation=http://127.0.0.1:8080/a\r\nLOCATION3= file:///tmp/c.html \r\n"
                          "location4=d\r\n");
        TFormweb w;
        w.show();
        QCOMPARE(edit(w, 1)->text(), QStringLiteral("http://127.0.0.1:8080/a"));
        QCOMPARE(edit(w, 2)->text(), QString());
        QCOMPARE(edit(w, 3)->text(), QStringLiteral("file:///tmp/c.html"));
        QCOMPARE(edit(w, 4)->text(), QStringLiteral("d"));
        // Showing only fills the boxes: the view neither navigates nor prepares anything.
        QCOMPARE(browser(w)->navigated, QStringList());
        QCOMPARE(browser(w)->prepared, 0);
    }

    // Each "Load", or Enter in its box, stores its own box as typed, also
    // empty, and opens it; what is typed in the other boxes is not stored.
    void loadStoresOnlyItsOwnAddress_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::newRow("1") << 1 << "http://127.0.0.1/one" << false;
        QTest::newRow("2 empty") << 2 << "" << false;
        QTest::newRow("3") << 3 << "file:///tmp/three.html" << false;
        QTest::newRow("4 with blanks") << 4 << "  127.0.0.1/four  " << false;
        QTest::newRow("1 by Enter") << 1 << "http://127.0.0.1/one" << true;
        QTest::newRow("4 by Enter") << 4 << "127.0.0.1/four" << true;
    }
    void loadStoresOnlyItsOwnAddress()
    {
        QFETCH(int, n);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        MediaEnv env;
        TFormweb w;
        w.show();
        // Every box first gets its own text. A Load that stored another box would then show up in
        // stored() below.
        for (int k = 1; k <= 4; ++k)
            edit(w, k)->setText(QStringLiteral("typed %1").arg(k));
        edit(w, n)->setText(typed);
        if (enter)
            QTest::keyClick(edit(w, n), Qt::Key_Return);
        else
            load(w, n)->click();
        // Only the clicked box's key may exist afterwards.
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(env.stored("web view", key(k)), k == n);
        QCOMPARE(env.value("web view", key(n)), typed.trimmed());
        // Exactly one navigation happens even for an empty box, which opens about:blank.
        QCOMPARE(browser(w)->navigated.size(), 1);
    }

    // A typed address is read as a browser reads one: a web address unless
    // it names a file that is there. Only http, https and file addresses are
    // opened; any other scheme is refused in the status line and nothing is
    // opened, though the address is stored as typed.
    void typedAddresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened"); // empty: refused
        QTest::newRow("host name") << "www.example.com" << "http://www.example.com";
        QTest::newRow("host and page") << "example.com/page.html" << "http://example.com/page.html";
        QTest::newRow("camera by number") << "192.168.1.20/cam.jpg" << "http://192.168.1.20/cam.jpg";
        QTest::newRow("host and port") << "localhost:8080/cam.jpg" << "http://localhost:8080/cam.jpg";
        QTest::newRow("named host and port") << "example.com:81" << "http://example.com:81";
        QTest::newRow("http") << "http://127.0.0.1:8080/a" << "http://127.0.0.1:8080/a";
        QTest::newRow("https in capitals") << "HTTPS://example.com/" << "https://example.com/";
        QTest::newRow("file address") << "file:///tmp/page.html" << "file:///tmp/page.html";
        QTest::newRow("file address with a blank") << "file:///tmp/my page.html" << "file:///tmp/my%20page.html";
        QTest::newRow("existing file") << "<file>" << "<file url>";
        QTest::newRow("empty") << "" << "about:blank";
        QTest::newRow("blank page") << "about:blank" << "about:blank";
        QTest::newRow("engine page") << "chrome://gpucrash" << "";
        QTest::newRow("engine page in capitals") << "CHROME://gpucrash" << "";
        QTest::newRow("other about page") << "about:gpu" << "";
        QTest::newRow("script") << "javascript:alert(1)" << "";
        QTest::newRow("data") << "data:text/html,<b>x</b>" << "";
        QTest::newRow("view source") << "view-source:http://example.com" << "";
        QTest::newRow("ftp") << "ftp://example.com/a" << "";
        QTest::newRow("no host") << "http://" << "";
        QTest::newRow("unclosed bracket") << "http://[::1" << "";
    }
    void typedAddresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        MediaEnv env;
        const QString cwd = QDir::currentPath();
        // The scope guard restores the working directory even when a QCOMPARE returns early.
        const auto restore = qScopeGuard([&] { QDir::setCurrent(cwd); });
        if (typed == "<file>") {
            // A name that would also read as a host name.
            env.file("www.example.com");
            // With the temporary folder as the current directory, the relative name resolves to
            // the file just made. It is expected to open as a file URL, not as a host.
            QDir::setCurrent(env.dir.path());
            typed = "www.example.com";
            opened = QUrl::fromLocalFile(env.dir.filePath("www.example.com")).toString(QUrl::FullyEncoded);
        }
        TFormweb w;
        w.show();
        edit(w, 1)->setText(typed);
        load(w, 1)->click();
        // The address is stored exactly as typed, refused or not, and no error message is raised.
        QCOMPARE(env.value("web view", key(1)), typed);
        QCOMPARE(env.errors.messages, QStringList());
        if (opened.isEmpty()) {
            QCOMPARE(browser(w)->navigated, QStringList());
            // A refused address leaves no navigation, and the status line names the typed text.
            QVERIFY2(inside(w).statusText->text().contains(typed), qPrintable(inside(w).statusText->text()));
        } else {
            QCOMPARE(browser(w)->navigated, QStringList{opened});
        }
    }

    void refusedAddressGoesToTheStatusLine()
    {
        MediaEnv env;
        TFormweb w;
        w.show();
        // Setting refusal on the fake makes the view decline the load; its text must reach the
        // status line unchanged.
        browser(w)->refusal = QStringLiteral("No address to open");
        load(w, 2)->click();
        QCOMPARE(inside(w).statusText->text(), QStringLiteral("No address to open"));
        // The key is stored even though box 2 was left empty and the load was refused.
        QVERIFY(env.stored("web view", "location2"));
        QCOMPARE(env.errors.messages, QStringList());
    }

    // The status line is plain text on one line; "Down load complete" after
    // every finished load.
    void statusLine()
    {
        MediaEnv env;
        TFormweb w;
        w.show();
        // Markup stays literal, and CR and LF each become one blank: "x</b>\r\nnext" shows as
        // "x</b>  next".
        emit inside(w).WebBrowser1->statusTextChange(QStringLiteral("<b>http://127.0.0.1/x</b>\r\nnext"));
        QCOMPARE(inside(w).statusText->textFormat(), Qt::PlainText);
        QCOMPARE(inside(w).statusText->text(), QStringLiteral("<b>http://127.0.0.1/x</b>  next"));
        emit inside(w).WebBrowser1->downloadComplete();
        QCOMPARE(inside(w).statusText->text(), QStringLiteral("Down load complete"));
        // A newer status text does not stop the next completion from replacing it.
        emit inside(w).WebBrowser1->statusTextChange(QStringLiteral("Opening page"));
        emit inside(w).WebBrowser1->downloadComplete();
        QCOMPARE(inside(w).statusText->text(), QStringLiteral("Down load complete"));
    }

    // Run as root, the web engine's sandbox cannot start: pages stay off
    // unless the user set QTWEBENGINE_DISABLE_SANDBOX=1 himself, whatever
    // else the variable holds.
    void pagesOffAsRootWithoutTheUsersChoice_data()
    {
        QTest::addColumn<bool>("root");
        QTest::addColumn<QByteArray>("variable"); // "-" for not set
        QTest::addColumn<bool>("off");
        QTest::newRow("a user") << false << QByteArray("-") << false;
        QTest::newRow("root") << true << QByteArray("-") << true;
        QTest::newRow("root, sandbox off by the user") << true << QByteArray("1") << false;
        QTest::newRow("root, variable 0") << true << QByteArray("0") << true;
        QTest::newRow("root, variable empty") << true << QByteArray("") << true;
    }
    void pagesOffAsRootWithoutTheUsersChoice()
    {
        QFETCH(bool, root);
        QFETCH(QByteArray, variable);
        QFETCH(bool, off);
        // Both the value and whether it was set are saved, since qgetenv alone gives an empty
        // array for an unset variable.
        const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
        if (variable == "-")
            qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        else
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", variable);
        // The root check is swapped for the row's answer and cleared again before any check can
        // fail.
        setRunsAsRootCheck([root] { return root; });
        const QString reason = webPagesOffReason();
        setRunsAsRootCheck({});
        // The environment is put back before the comparisons, so a failing row still leaves it as
        // found.
        if (wasSet)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
        else
            qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        // Pages are off exactly when a reason is given. Only "1" turns them back on: "0" and an
        // empty value keep them off.
        QCOMPARE(!reason.isEmpty(), off);
        if (off) {
            QVERIFY2(reason.contains("root") && reason.contains("QTWEBENGINE_DISABLE_SANDBOX=1"), qPrintable(reason));
        }
    }

    // As root with the sandbox left on, the browser window loads no engine:
    // its page area and, at each "Load", its status line say why.
    void asRootTheWindowSaysWhyNoPageOpens()
    {
        MediaEnv env(MediaEnv::Real);
        const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
        // The variable is unset so the user's own setting cannot turn pages on here.
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        setRunsAsRootCheck([] { return true; });
        const QString reason = webPagesOffReason();
        QVERIFY(!reason.isEmpty());
        {
            TFormweb w;
            w.show();
            // The page area must hold a label with the same reason text, visible.
            auto *said = inside(w).WebBrowser1->findChild<QLabel *>();
            QVERIFY(said);
            QCOMPARE(said->text(), reason);
            QVERIFY(said->isVisible());
            edit(w, 2)->setText(QStringLiteral("http://127.0.0.1:9/page"));
            load(w, 2)->click();
            QCOMPARE(inside(w).statusText->text(), reason);
            // Even with no engine, the typed address is still stored.
            QCOMPARE(env.value("web view", key(2)), QStringLiteral("http://127.0.0.1:9/page"));
        }
        setRunsAsRootCheck({});
        // Only a variable that was set is put back; otherwise it stays unset as made above.
        if (wasSet)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
        // No backend was loaded at any point in the window's life.
        QVERIFY(!backendLoaded());
        QCOMPARE(env.errors.messages, QStringList());
    }

    void progress_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("top");
        // The bar runs from 0 to maximum, with the value clamped into it: 150 of 100 shows 100,
        // and -5 shows 0.
        QTest::newRow("half") << 50 << 100 << 50 << 100;
        QTest::newRow("other scale") << 3 << 8 << 3 << 8;
        QTest::newRow("past the end") << 150 << 100 << 100 << 100;
        QTest::newRow("below zero") << -5 << 100 << 0 << 100;
        // A maximum of 0 or below gives a 0 to 1 bar showing 1, whatever the progress.
        QTest::newRow("no maximum") << 3 << 0 << 1 << 1;
        QTest::newRow("negative maximum") << 7 << -4 << 1 << 1;
    }
    void progress()
    {
        QFETCH(int, progress);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(int, top);
        MediaEnv env;
        TFormweb w;
        w.show();
        emit inside(w).WebBrowser1->progressChange(progress, maximum);
        QCOMPARE(inside(w).ui->ProgressBar1->minimum(), 0);
        QCOMPARE(inside(w).ui->ProgressBar1->maximum(), top);
        QCOMPARE(inside(w).ui->ProgressBar1->value(), value);
    }
};

// QTEST_MAIN supplies main and the application object the widgets need.
QTEST_MAIN(TestFormweb)
#include "tst_formweb.moc"
