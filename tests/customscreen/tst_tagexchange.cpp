/*
 * Tests how custom tags are exchanged with the station program through a shared folder. For each
 * 0-based slot with tag text, a pass writes the request viewercustomtemp<N>.txt, where N is the
 * index plus one. It then reads the answer viewercustomtempout<N>.txt and reports "before answer
 * after" through a callback under key N. The helpers run one pass in a temporary folder and
 * capture the captions, the error text and the last I/O code, which the tests compare along with
 * file bytes. Other cases cover the marker file, replacement of planted links, errors raised after
 * a full pass, the reload counter, default graph files and I/O error texts.
 */
#include "customscreen/tagexchange.h"
#include "platform/apperror.h"
#include "platform/checkedwrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// QVERIFY only returns from this helper, so a failed open marks the test failed while the caller
// keeps running.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // "<missing>" lets a test tell an absent or unreadable file apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs one pass and gives the captions it set, by slot, and the error text.
struct Pass
{
    QMap<int, QString> captions;
    QString error;
    // Starts at -1 so a test can see whether exchangeTags stored a code; a clean pass leaves 0,
    // and a blocked slot-1 request leaves 5.
    int lastIo = -1;
};
Pass runPass(const QString &folder, const TagSlots &table)
{
    Pass p;
    try {
        // The lambda holds p by reference, so captions reported before an AppError is thrown stay
        // in the result next to its message.
        exchangeTags(folder, table, [&](int n, const QString &c) { p.captions[n] = c; }, &p.lastIo);
    } catch (const AppError &e) {
        p.error = e.message();
    }
    return p;
}
} // namespace

class TestTagExchange : public QObject
{
    Q_OBJECT
private slots:
    // What the screen shows for what the station program left in an answer file.
    void answer_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<none>": no answer file
        QTest::addColumn<QString>("caption");
        // A missing answer, an empty one or an empty first line all show "---" between the slot's
        // texts.
        QTest::newRow("missing") << QByteArray("<none>") << "before --- after";
        QTest::newRow("empty file") << QByteArray("") << "before --- after";
        QTest::newRow("empty first line") << QByteArray("\r\nsecond\r\n") << "before --- after";
        QTest::newRow("CR LF") << QByteArray("12:05\r\nnext") << "before 12:05 after";
        // Only CR or ^Z ends the answer; LF stays inside the caption, as the next row shows.
        QTest::newRow("CR alone ends it") << QByteArray("a\rb") << "before a after";
        QTest::newRow("LF does not end it") << QByteArray("one\ntwo\nthree") << "before one\ntwo\nthree after";
        QTest::newRow("^Z ends it") << QByteArray("value\x1aold junk\r\n") << "before value after";
        QTest::newRow("no line end at all") << QByteArray("17.3") << "before 17.3 after";
        // Byte 0xB0 is read as Windows-1252 and becomes the degree sign.
        QTest::newRow("Windows-1252") << QByteArray("21\xb0" "C\r\n") << QString::fromUtf8("before 21°C after");
        QTest::newRow("blanks kept") << QByteArray("  x  \r\n") << "before   x   after";
        // 200 KiB of 'v' with no line end yields exactly 65536 characters, so at most 64 KiB is
        // read.
        QByteArray big(200 * 1024, 'v');
        QTest::newRow("oversized: read to 64 KiB") << big << "before " + QString(64 * 1024, 'v') + " after";
        // The CR sits at 70 KiB, past the read limit, so the caption is the first 64 KiB of 'w'.
        QByteArray lateCr(70 * 1024, 'w');
        lateCr += "\r\n";
        QTest::newRow("CR past 64 KiB not reached") << lateCr << "before " + QString(64 * 1024, 'w') + " after";
    }
    void answer()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, caption);
        QTemporaryDir dir;
        // File names are appended straight to the folder, so it needs its trailing slash.
        const QString folder = dir.path() + '/';
        if (content != "<none>")
            put(folder + "viewercustomtempout3.txt", content);
        TagSlots table;
        // Index 2 is slot 3: both the answer file and the caption key use the 1-based number. The
        // fields are the text before, the text after, then the tag.
        table[2] = {QStringLiteral("before"), QStringLiteral("after"), QStringLiteral("%temp%")};
        const Pass p = runPass(folder, table);
        QCOMPARE(p.error, QString());
        // Every other slot has no tag text, so slot 3 is the only caption.
        QCOMPARE(p.captions.keys(), QList<int>{3});
        QCOMPARE(p.captions.value(3), caption);
    }

    void answerFolderIsNoFile()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        // A directory in place of the answer file is treated like a missing answer: empty texts
        // around "---" give " --- ".
        QVERIFY(QDir().mkdir(folder + "viewercustomtempout1.txt"));
        TagSlots table;
        table[0].tagText = QStringLiteral("%time%");
        QCOMPARE(runPass(folder, table).captions.value(1), QStringLiteral(" --- "));
    }

    void requestsAndSkippedSlots()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        TagSlots table;
        table[0] = {QString(), QString(), QStringLiteral("%time%")};
        // Texts without a tag: the slot stays off.
        table[1] = {QStringLiteral("b"), QStringLiteral("a"), QString()};
        // Index 34 is the last slot, 35, and its tag is written byte for byte.
        table[34] = {QStringLiteral("Sun"), QString(), QStringLiteral("%metar/report=%NZAA.MET")};
        // The degree sign is written to the request as the single byte 0xB0.
        table[19].tagText = QString::fromUtf8("%temp%°");
        // This request belongs to index 1, which has texts but no tag, so the pass must leave it
        // as it is.
        put(folder + "viewercustomtemp2.txt", "left alone");
        put(folder + "viewercustomtempout35.txt", "06:12\r\n");
        const Pass p = runPass(folder, table);
        // Slot 20 has a tag but no answer, so it shows " --- "; slot 2 gets no caption at all.
        QCOMPARE(p.captions.keys(), (QList<int>{1, 20, 35}));
        QCOMPARE(p.captions.value(1), QStringLiteral(" --- "));
        QCOMPARE(p.captions.value(35), QStringLiteral("Sun 06:12 "));
        QCOMPARE(bytesOf(folder + "viewercustomtemp1.txt"), QByteArray("%time%\r\n"));
        QCOMPARE(bytesOf(folder + "viewercustomtemp35.txt"), QByteArray("%metar/report=%NZAA.MET\r\n"));
        QCOMPARE(bytesOf(folder + "viewercustomtemp20.txt"), QByteArray("%temp%\xb0\r\n"));
        QCOMPARE(bytesOf(folder + "viewercustomtemp2.txt"), QByteArray("left alone"));
        QVERIFY(!QFile::exists(folder + "viewercustomtemp3.txt"));
        // The pass creates the marker when it is absent.
        QCOMPARE(bytesOf(folder + "webcamcustomtemp.txt"), QByteArray("temp file, do not delete\r\n"));
        // The answer files are only read.
        QCOMPARE(bytesOf(folder + "viewercustomtempout35.txt"), QByteArray("06:12\r\n"));
    }

    void markerOnlyWhenMissing()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        put(folder + "webcamcustomtemp.txt", "the station's own");
        // Even an empty table checks the marker, and an existing marker keeps the station's
        // content.
        runPass(folder, TagSlots{});
        QCOMPARE(bytesOf(folder + "webcamcustomtemp.txt"), QByteArray("the station's own"));
        // ensureMarker takes the marker's name and writes the same text as the default marker.
        ensureMarker(folder, QStringLiteral("viewercustomtemp.txt"));
        QCOMPARE(bytesOf(folder + "viewercustomtemp.txt"), QByteArray("temp file, do not delete\r\n"));
    }

    // The folder is often a share the station program writes: a link
    // planted in the place of a request or marker file is replaced by a file
    // of the folder holding what it should, and the file it points to is
    // never written or created.
    void plantedLinkIsReplaced_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("victimExists");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("request of slot 2") << "viewercustomtemp2.txt" << true << QByteArray("%temp%\r\n");
        QTest::newRow("request of slot 1") << "viewercustomtemp1.txt" << true << QByteArray("%time%\r\n");
        QTest::newRow("request, nothing at the link's end") << "viewercustomtemp2.txt" << false
                                                             << QByteArray("%temp%\r\n");
        QTest::newRow("marker") << "webcamcustomtemp.txt" << true << QByteArray("temp file, do not delete\r\n");
        QTest::newRow("marker, nothing at the link's end")
            << "webcamcustomtemp.txt" << false << QByteArray("temp file, do not delete\r\n");
    }
    void plantedLinkIsReplaced()
    {
        QFETCH(QString, name);
        QFETCH(bool, victimExists);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        // The folder is a subfolder so that "../victim.txt" points outside it.
        const QString folder = dir.path() + "/tags/";
        QVERIFY(QDir().mkpath(folder));
        const QString victim = dir.path() + "/victim.txt";
        if (victimExists)
            put(victim, "not yours");
        QVERIFY(QFile::link("../victim.txt", folder + name));
        TagSlots table;
        table[0].tagText = QStringLiteral("%time%");
        table[1].tagText = QStringLiteral("%temp%");
        const Pass p = runPass(folder, table);
        QCOMPARE(p.error, QString());
        // Replacing the link still ends the pass with I/O code 0.
        QCOMPARE(p.lastIo, 0);
        QCOMPARE(bytesOf(victim), victimExists ? QByteArray("not yours") : QByteArray("<missing>"));
        QVERIFY(!QFileInfo(folder + name).isSymLink());
        QCOMPARE(bytesOf(folder + name), content);
        // The next pass writes the folder's own file again.
        QCOMPARE(runPass(folder, table).error, QString());
        QCOMPARE(bytesOf(folder + name), content);
        QCOMPARE(bytesOf(victim), victimExists ? QByteArray("not yours") : QByteArray("<missing>"));
    }

    // A file of the exchange that cannot be written (a folder stands in its
    // place, as a full or read-only folder refuses it): the answers the
    // folder holds are still shown in every slot, and the first failure is
    // raised once the pass is through.
    void blockedRequest_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("error");
        QTest::newRow("slot 7") << "viewercustomtemp7.txt" << "Cannot write %1viewercustomtemp7.txt: File access denied";
        // A blocked request for slot 1 raises nothing; only lastIo shows code 5.
        QTest::newRow("slot 1 is ignored") << "viewercustomtemp1.txt" << "";
        QTest::newRow("slot 35") << "viewercustomtemp35.txt" << "Cannot write %1viewercustomtemp35.txt: File access denied";
        QTest::newRow("marker") << "webcamcustomtemp.txt" << "Cannot write %1webcamcustomtemp.txt: File access denied";
    }
    void blockedRequest()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        // A directory of the same name makes the write fail with access denied (code 5).
        QVERIFY(QDir().mkdir(folder + blocked));
        TagSlots table;
        QMap<int, QString> expected;
        // Fills all 35 slots so the test shows that one failure does not stop later slots from
        // being shown.
        for (int n = 1; n <= 35; ++n) {
            table[n - 1].tagText = QStringLiteral("%time%");
            put(folder + QStringLiteral("viewercustomtempout%1.txt").arg(n), "v" + QByteArray::number(n) + "\r\n");
            // The texts are empty, so each caption is just the answer with a blank on each side.
            expected[n] = QStringLiteral(" v%1 ").arg(n);
        }
        const Pass p = runPass(folder, table);
        // %1 in the expected message stands for the folder path.
        QCOMPARE(p.error, error.isEmpty() ? error : error.arg(folder));
        QCOMPARE(p.captions, expected);
        if (blocked == "viewercustomtemp1.txt")
            QCOMPARE(p.lastIo, 5);
    }

    // Folders that name nothing here fail at the marker, before any request,
    // and the message says where the folder is set.
    void folderMissing_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing folder") << "/nonexistent-skyglass-folder/";
        QTest::newRow("Windows folder") << "C:\\crvhome\\webfiles\\";
        QTest::newRow("empty") << "";
        QTest::newRow("relative") << "webfiles/";
    }
    void folderMissing()
    {
        QFETCH(QString, folder);
        // The working directory moves to an empty temporary one, so an empty or relative folder
        // cannot write into the real one; the check at the end proves nothing was created.
        QTemporaryDir cwd;
        const QString old = QDir::currentPath();
        QDir::setCurrent(cwd.path());
        TagSlots table;
        table[0].tagText = QStringLiteral("%time%");
        table[1].tagText = QStringLiteral("%date%");
        const Pass p = runPass(folder, table);
        // Restored before any QCOMPARE, which could return early and leave the directory changed.
        QDir::setCurrent(old);
        const QString where = folder.isEmpty() ? QStringLiteral("No folder is set")
                                               : "The folder " + folder + " does not exist here";
        // The marker write fails with code 3, and the message names where the folder setting is
        // made.
        QCOMPARE(p.error, "Cannot write " + folder + "webcamcustomtemp.txt: Invalid filename\n" + where
                     + "; it is set under \"CRV web files location for custom screen custom tags\" "
                       "(Units/colour/setup, page Misc. settings).");
        // The failure at the marker comes before any request, so no slot gets a caption.
        QVERIFY(p.captions.isEmpty());
        QCOMPARE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // The reload count over successive refreshes: "on" per refresh.
    void reloadCounter_data()
    {
        QTest::addColumn<QList<bool>>("on");
        QTest::addColumn<QList<int>>("reloadedAt"); // 1-based refresh numbers
        // With the option always on, reloading starts at the 61st refresh and repeats on each one
        // after.
        QList<bool> always(62, true);
        QTest::newRow("on from the start: 61st and later") << always << QList<int>{61, 62};
        QList<bool> gap = always;
        for (int i = 10; i < 20; ++i)
            gap[i] = false;
        // Ten refreshes with the option off are not counted.
        QTest::newRow("off for ten refreshes") << gap << QList<int>{};
        gap.append(QList<bool>(10, true));
        // Refreshes 11 to 20 are off and neither reset nor add to the count. Refresh 71 is then
        // the 61st one with the option on: 10 before the gap plus 51 after it.
        QTest::newRow("off for ten, continued") << gap << QList<int>{71, 72};
    }
    void reloadCounter()
    {
        QFETCH(QList<bool>, on);
        QFETCH(QList<int>, reloadedAt);
        // The count lives in the caller and is updated by countReload across calls.
        qint32 count = 0;
        QList<int> got;
        for (int i = 0; i < on.size(); ++i)
            if (countReload(on[i], count))
                got << i + 1;
        QCOMPARE(got, reloadedAt);
    }

    void defaultGraphFiles()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        put(folder + "plot3.inf", "kept");
        createDefaultGraphFiles(folder);
        for (int i = 1; i <= 10; ++i) {
            const QString name = folder + QStringLiteral("plot%1.inf").arg(i);
            // Each missing plot file is created as 1104 zero bytes; plot3.inf already exists and
            // keeps its content.
            QCOMPARE(bytesOf(name), i == 3 ? QByteArray("kept") : QByteArray(1104, '\0'));
        }
        // A folder where a file should be is no file: creating it fails.
        QTemporaryDir other;
        // A directory named plot1.inf makes the write fail with code 5's message.
        QVERIFY(QDir().mkdir(other.path() + "/plot1.inf"));
        QString error;
        try {
            createDefaultGraphFiles(other.path() + '/');
        } catch (const AppError &e) {
            error = e.message();
        }
        QCOMPARE(error, "Cannot write " + other.path() + "/plot1.inf: File access denied");
    }

    void ioMessages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("2") << 2 << "File not found";
        QTest::newRow("3") << 3 << "Invalid filename";
        QTest::newRow("5") << 5 << "File access denied";
        QTest::newRow("101") << 101 << "Disk full";
        // A code with no text of its own is shown as "I/O error" followed by its number.
        QTest::newRow("32") << 32 << "I/O error 32";
    }
    void ioMessages()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(ioErrorMessage(code), text);
    }
};

// QTEST_MAIN supplies main(), which runs every private slot and each of its data rows.
QTEST_MAIN(TestTagExchange)
#include "tst_tagexchange.moc"
