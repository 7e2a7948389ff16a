/*
 * Tests the HTML page built for a Flash movie and how it is written to disk. Each row of page_data
 * gives a movie path and the bytes that path must become once placed in the page. page compares
 * flashPage's output with golden, the fixed page with those bytes put in. writtenToDisk and
 * failedWrite call writeFlashPage: one checks that an existing file is fully replaced, the other
 * checks the AppError message on failure and that nothing else is left behind.
 */
#include "platform/apperror.h"
#include "sidewindows/flashpage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The page the movie window writes for a Flash movie, compared whole.
class TestFlashPage : public QObject
{
    Q_OBJECT
private:
    // The page as it must be, byte for byte, with @F@ where the name goes.
    static QByteArray golden(const QByteArray &f)
    {
        // Every line ends in CRLF and there are 13 of them, which the line counts in page rely on.
        QByteArray page = "<HTML>\r\n"
                          "<OBJECT classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\"\r\n"
                          "codebase=\"http://download.example.com/pub/shockwave/cabs/flash/swflash.cab#version=6,0,0,0\"\r\n"
                          "WIDTH=\"320\" HEIGHT=\"240\" id=\"@F@\" ALIGN=\"\">\r\n"
                          "<PARAM NAME=movie VALUE=\"@F@\">\r\n"
                          "<PARAM NAME=quality VALUE=high>\r\n"
                          "<PARAM NAME=LOOP VALUE=\"false\"><PARAM NAME=bgcolor VALUE=#ffffff>\r\n"
                          "<EMBED src=\"@F@\" quality=high bgcolor=#ffffff\r\n"
                          "WIDTH=\"320\" HEIGHT=\"240\" NAME=\"@F@\" ALIGN=\"\"\r\n"
                          "TYPE=\"application/x-shockwave-flash\" PLUGINSPAGE=\"http://www.example.com/go/getflashplayer\">\r\n"
                          "</EMBED>\r\n"
                          "</OBJECT>\r\n"
                          "</HTML>\r\n";
        // QByteArray::replace swaps every occurrence, so the name appears in all four places: id,
        // movie, src and NAME.
        return page.replace("@F@", f);
    }

private slots:
    void page_data()
    {
        QTest::addColumn<QString>("movie");
        QTest::addColumn<QByteArray>("inPage");
        QTest::newRow("windows path with blanks") << QStringLiteral("C:\\web cam\\clip 1.swf")
                                                  << QByteArray("C:\\web cam\\clip 1.swf");
        QTest::newRow("linux path") << QStringLiteral("/home/ann/cam.swf") << QByteArray("/home/ann/cam.swf");
        // Code-page letters are written as the code page's own bytes.
        QTest::newRow("code-page letters") << QStringLiteral("/m/Wetter \u00e9t\u00e9 \u20ac \u0160.swf")
                                           << QByteArray("/m/Wetter \xe9t\xe9 \x80 \x8a.swf");
        // The double quote, both angle brackets and the ampersand become entities, so the name
        // cannot close the attribute or open a tag.
        QTest::newRow("markup characters")
            << QStringLiteral("/m/a\"><script>alert(1)</script>&b.swf")
            << QByteArray("/m/a&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&amp;b.swf");
        // An entity already in the name is escaped again: "&quot;" becomes "&amp;quot;", because
        // its ampersand is escaped first.
        QTest::newRow("an entity stays text") << QStringLiteral("/m/&quot;.swf") << QByteArray("/m/&amp;quot;.swf");
        // Single quotes are left as they are, since the page only wraps attributes in double
        // quotes.
        QTest::newRow("single quote stays") << QStringLiteral("/m/it's.swf") << QByteArray("/m/it's.swf");
        // Outside the code page: numeric references, one per character,
        // also beyond the 16-bit plane.
        QTest::newRow("outside the code page") << QStringLiteral("/m/\u03a9\u6c34 \U0001F600.swf")
                                               << QByteArray("/m/&#937;&#27700; &#128512;.swf");
        // A line break in a name would split the page's lines.
        QTest::newRow("line break") << QStringLiteral("/m/a\nb\r\tc.swf") << QByteArray("/m/a&#10;b&#13;&#9;c.swf");
        // A null name leaves all four attribute values empty, and the page keeps its 13 lines.
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void page()
    {
        QFETCH(QString, movie);
        QFETCH(QByteArray, inPage);
        const QByteArray page = flashPage(movie);
        QCOMPARE(page, golden(inPage));
        // Both counts are 13, so every LF sits in a CRLF: no bare line break from the name got
        // into the page.
        QCOMPARE(page.count("\r\n"), 13);
        QCOMPARE(page.count('\n'), 13);
    }

    // Written whole; a page already there is replaced.
    void writtenToDisk()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("video2.html"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // This file is much longer than the page, so any old tail left after the write would make
        // the comparison below fail.
        old.write(QByteArray(5000, 'x'));
        old.close();
        writeFlashPage(target, QStringLiteral("/m/\u00e9.swf"));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), golden("/m/\xe9.swf"));
        // The folder still holds only the page, so no temporary or backup file is left next to it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("video2.html")});
    }

    void failedWrite_data()
    {
        QTest::addColumn<QString>("inTheWay");
        QTest::addColumn<QString>("message");
        // A folder at the page's path makes the open fail with the access message.
        QTest::newRow("folder where the page goes") << QStringLiteral("video1.html") << QStringLiteral("File access denied");
        QTest::newRow("program folder missing") << QStringLiteral("") << QStringLiteral("File not found");
    }
    void failedWrite()
    {
        QFETCH(QString, inTheWay);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString target = dir.filePath(QStringLiteral("video1.html"));
        // An empty inTheWay row puts the target in a subfolder that does not exist.
        if (inTheWay.isEmpty())
            target = dir.filePath(QStringLiteral("gone/video1.html"));
        else
            QVERIFY(QDir(dir.path()).mkdir(inTheWay));
        try {
            writeFlashPage(target, QStringLiteral("/m/a.swf"));
            // This is reached only if writeFlashPage returns without throwing.
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), message);
        }
        if (!inTheWay.isEmpty()) {
            // The folder in the way is untouched and no file was created.
            QVERIFY(QFileInfo(target).isDir());
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        }
    }
};

// The tests build no widgets, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestFlashPage)
#include "tst_flashpage.moc"
