#include "viewer/formunits.h"
#include "httpfixture.h"
#include "platform/httpclient.h"
#include "platform/multicastreceiver.h"
#include "platform/textfiles.h"
#include "platform/trayicon.h"
#include "ui_formunits.h"
#include "ui_mainform.h"
#include "viewertestenv.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QUdpSocket>

#include <sys/stat.h>

namespace {
// A valid record of 40 fields whose station name (field 32) tells the files apart.
QByteArray record(const QByteArray &station)
{
    QList<QByteArray> f(40, "0");
    f[0] = "12345";
    f[4] = "12.5";
    f[5] = "80";
    f[13] = "45";
    f[32] = station;
    f[36] = "6";
    return f.join(' ');
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The process's peak resident memory so far.
qint64 peakResidentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}
// Plays the default handler's modal message box: shows nothing, but runs a
// nested event loop for as long as the "box" is open, as QMessageBox::exec
// does, and runs whileOpen inside it.
struct ModalBoxHandler : ErrorHandler
{
    std::function<void()> whileOpen;
    QStringList messages;
    void showError(const QString &message) override
    {
        messages.append(message);
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            if (whileOpen)
                whileOpen();
            loop.quit();
        });
        loop.exec();
    }
};
} // namespace

class TestSources : public QObject
{
    Q_OBJECT
private slots:
    void init() { REQUIRE_ISOLATED_NETWORK(); }

    void sourcePriority_data()
    {
        QTest::addColumn<QString>("ticked");   // bookmark boxes ticked, e.g. "24"
        QTest::addColumn<int>("chosen");       // bookmark button pressed, 0 for none
        QTest::addColumn<QString>("present");  // files that exist: "m" main, digits bookmarks
        QTest::addColumn<bool>("mainTicked");
        QTest::addColumn<QString>("read");     // station name shown afterwards, "-" when nothing was read
        QTest::newRow("chosen bookmark wins") << "2" << 2 << "m2" << true << "bookmark2";
        QTest::newRow("chosen bookmark missing: nothing read") << "2" << 2 << "m" << true << "-";
        QTest::newRow("ticked but never chosen: next source") << "2" << 0 << "m2" << true << "main";
        QTest::newRow("two ticked: only the chosen one") << "24" << 4 << "m24" << true << "bookmark4";
        QTest::newRow("chosen but not ticked: next source") << "3" << 2 << "m2" << true << "main";
        QTest::newRow("main file missing: nothing read") << "" << 0 << "" << true << "-";
        QTest::newRow("nothing selected") << "" << 0 << "m" << false << "-";
    }
    void sourcePriority()
    {
        QFETCH(QString, ticked);
        QFETCH(int, chosen);
        QFETCH(QString, present);
        QFETCH(bool, mainTicked);
        QFETCH(QString, read);
        ViewerTestEnv env;
        const QString dir = env.program.path() + "/";
        QByteArray ini = "[clientrawfile]\r\nlocation=" + (dir + "main.txt").toUtf8() + "\r\n";
        ini += QByteArray("use=") + (mainTicked ? "yes" : "no") + "\r\n";
        for (int n = 1; n <= 5; ++n) {
            ini += "location bookmark" + QByteArray::number(n) + "=" + (dir + QStringLiteral("b%1.txt").arg(n)).toUtf8()
                + "\r\n";
            ini += "bookmark" + QByteArray::number(n) + " use=" + (ticked.contains(QString::number(n)) ? "yes" : "no")
                + "\r\n";
        }
        env.writeSettings(ini);
        if (present.contains('m'))
            writeFile(dir + "main.txt", record("main") + "\r\nsecond line\r\n");
        for (int n = 1; n <= 5; ++n)
            if (present.contains(QString::number(n)))
                writeFile(dir + QStringLiteral("b%1.txt").arg(n), record("bookmark" + QByteArray::number(n)));
        Tmainform *w = env.start();
        if (chosen)
            inside(w).bookmarkSelected(chosen) = true;
        inside(w).Timer1Timer();
        QCOMPARE(w->ui->stationname->text(), read);
        QVERIFY(env.errors.messages.isEmpty());
    }

    void localCopyReplacesAndNeverHarmsItsSource()
    {
        ViewerTestEnv env;
        const QString dir = env.program.path() + "/";
        const QString copy = dir + "clientraw.txt";
        writeFile(dir + "live.txt", record("one") + "\r\n");
        writeFile(copy, "old copy, much longer than the record itself ........................................");
        env.writeSettings("[clientrawfile]\r\nuse=yes\r\nlocal copy=yes\r\nlocation=" + (dir + "live.txt").toUtf8()
                          + "\r\n");
        Tmainform *w = env.start();
        inside(w).Timer1Timer();
        QCOMPARE(readFile(copy), record("one") + "\r\n");
        writeFile(dir + "live.txt", record("two"));
        inside(w).Timer1Timer();
        QCOMPARE(readFile(copy), record("two"));
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("two"));

        // The record file may be the copy's own path: it must survive.
        viewerIni->writeString("clientrawfile", "location", copy);
        Formunits->show();
        inside(w).Timer1Timer();
        QCOMPARE(readFile(copy), record("two"));
    }

    // A copy or a download that cannot be written (a full disk; here a
    // folder where the file goes) is said once, not at every tick, and said
    // again only after a write has succeeded in between.
    void unwritableCopyIsReportedOnce_data()
    {
        QTest::addColumn<bool>("download");
        QTest::newRow("local copy of the record file") << false;
        QTest::newRow("downloaded record") << true;
    }
    void unwritableCopyIsReportedOnce()
    {
        QFETCH(bool, download);
        ViewerTestEnv env;
        HttpFixture server;
        server.body = record("fresh") + "\r\n";
        const QString dir = env.program.path() + "/";
        const QString target = dir + (download ? "skyglassrawdata.txt" : "clientraw.txt");
        writeFile(dir + "live.txt", record("fresh") + "\r\n");
        if (download)
            env.writeSettings("[New units]\r\nuse http?=yes\r\ninternet url=" + server.url().toUtf8() + "\r\n");
        else
            env.writeSettings("[clientrawfile]\r\nuse=yes\r\nlocal copy=yes\r\nlocation=" + (dir + "live.txt").toUtf8()
                              + "\r\n");
        Tmainform *w = env.start();
        QSignalSpy done(inside(w).httpgetfile, &HttpClient::finished);
        auto tick = [&] {
            const int before = done.size();
            inside(w).Timer1Timer();
            if (download)
                QTRY_VERIFY(done.size() > before);
            QCoreApplication::processEvents();
        };
        QVERIFY(QDir().mkpath(target));
        for (int i = 0; i < 3; ++i)
            tick();
        QTRY_COMPARE(env.errors.messages.size(), 1);
        QVERIFY2(env.errors.messages.first().contains(target), qPrintable(env.errors.messages.first()));

        QVERIFY(QDir(target).removeRecursively());
        tick();
        QCOMPARE(readFile(target), record("fresh") + "\r\n");
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("fresh"));
        QFile::remove(target);
        QVERIFY(QDir().mkpath(target));
        tick();
        tick();
        QTRY_COMPARE(env.errors.messages.size(), 2);
        runQueuedCalls();
        QCOMPARE(env.errors.messages.size(), 2);
    }

    // Record paths that name something other than a plain file count as
    // missing: a FIFO would block the window in open(), a device never ends.
    void recordFileThatIsNoPlainFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("asBookmark");
        QTest::addColumn<QString>("reason"); // as the title gives it
        for (bool bookmark : {false, true}) {
            const char *where = bookmark ? ", bookmark" : ", main file";
            QTest::newRow(QByteArray("FIFO") + where) << "fifo" << bookmark << "not a regular file";
            QTest::newRow(QByteArray("link to /dev/zero") + where) << "zero" << bookmark << "not a regular file";
            QTest::newRow(QByteArray("folder") + where) << "folder" << bookmark << "is a folder";
        }
    }
    void recordFileThatIsNoPlainFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, asBookmark);
        QFETCH(QString, reason);
        ViewerTestEnv env;
        const QString dir = env.program.path() + "/";
        const QString path = dir + "record";
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else if (kind == "zero")
            QVERIFY(QFile::link("/dev/zero", path));
        else
            QVERIFY(QDir().mkpath(path));
        writeFile(dir + "clientraw.txt", "old copy");
        env.writeSettings("[clientrawfile]\r\nuse=yes\r\nlocal copy=yes\r\nlocation=" + path.toUtf8()
                          + "\r\nlocation bookmark1=" + path.toUtf8() + "\r\nbookmark1 use=yes\r\n");
        Tmainform *w = env.start();
        inside(w).bookmarkSelected1 = asBookmark;
        w->ui->stationname->setText("unchanged");
        QElapsedTimer t;
        t.start();
        inside(w).Timer1Timer();
        QVERIFY2(t.elapsed() < 2000, qPrintable(QStringLiteral("the tick took %1 ms").arg(t.elapsed())));
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("unchanged"));
        QCOMPARE(readFile(dir + "clientraw.txt"), QByteArray("old copy"));
        QCOMPARE(w->windowTitle(), "Skyglass vers 9.4 Waiting for data from " + path + ": " + reason);
        QVERIFY(env.errors.messages.isEmpty());
    }

    // A huge record file is polled (its first line is all it takes) but not
    // copied: the old copy stays.
    void hugeRecordFileIsReadButNotCopied()
    {
        ViewerTestEnv env;
        const QString dir = env.program.path() + "/";
        const QString path = dir + "live.txt";
        writeFile(path, record("huge") + "\r\n");
        QFile big(path);
        QVERIFY(big.open(QIODevice::ReadWrite));
        QVERIFY(big.resize(100LL * 1024 * 1024));
        big.close();
        writeFile(dir + "clientraw.txt", "old copy");
        env.writeSettings("[clientrawfile]\r\nuse=yes\r\nlocal copy=yes\r\nlocation=" + path.toUtf8() + "\r\n");
        Tmainform *w = env.start();
        inside(w).Timer1Timer();
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("huge"));
        QCOMPARE(readFile(dir + "clientraw.txt"), QByteArray("old copy"));
        // Below the bound the copy is made as before.
        QVERIFY(big.open(QIODevice::ReadWrite));
        QVERIFY(big.resize(maxCopyBytes));
        big.close();
        inside(w).Timer1Timer();
        QCOMPARE(QFileInfo(dir + "clientraw.txt").size(), maxCopyBytes);
    }

    void conversionErrorEndsTheTickAndSkipsTheCopy()
    {
        ViewerTestEnv env;
        const QString dir = env.program.path() + "/";
        writeFile(dir + "live.txt", "12345 1 2 3 4 5");
        env.writeSettings("[clientrawfile]\r\nuse=yes\r\nlocal copy=yes\r\nlocation=" + (dir + "live.txt").toUtf8()
                          + "\r\n");
        Tmainform *w = env.start();
        guarded([w] { inside(w).Timer1Timer(); });
        QCOMPARE(env.errors.messages, QStringList{QStringLiteral("'' is not a valid integer value")});
        QVERIFY(!QFile::exists(dir + "clientraw.txt"));
        // What came before the error was applied.
        QVERIFY(w->ui->datainled->isChecked());
        QCOMPARE(inside(w).live.liveTemp, 4.0);
    }

    void downloadSuccessFailureAndTimeOut()
    {
        ViewerTestEnv env;
        HttpFixture server;
        env.writeSettings("[New units]\r\nuse http?=yes\r\ninternet url=" + server.url().toUtf8() + "\r\n");
        Tmainform *w = env.start();
        QVERIFY(!inside(w).client->isActive());
        const QString target = programFolder + "skyglassrawdata.txt";
        QSignalSpy done(inside(w).httpgetfile, &HttpClient::finished);

        // Success: parsed in the same tick, Timer1 off while it runs and on after.
        server.body = record("downloaded") + "\r\n";
        inside(w).Timer1Timer();
        QVERIFY(!inside(w).Timer1->isActive());
        QVERIFY(done.wait(5000));
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("downloaded"));
        QVERIFY(w->ui->datainled->isChecked());
        QVERIFY(inside(w).Timer1->isActive());
        QCOMPARE(readFile(target), server.body);

        // Failure: the last good file stays whole and is not taken for new data.
        inside(w).ledtimerTimer();
        w->ui->stationname->setText("unchanged");
        server.status = 500;
        server.body = "broken";
        inside(w).Timer1Timer();
        QVERIFY(done.wait(5000));
        QCOMPARE(done.last().at(0).toBool(), false);
        QCOMPARE(readFile(target), record("downloaded") + "\r\n");
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("unchanged"));
        QVERIFY(!w->ui->datainled->isChecked());
        QVERIFY(inside(w).Timer1->isActive());
        QVERIFY(w->ui->Memo1->toPlainText().contains("500"));

        // A stalled server ends in a time-out, and Timer1 runs again.
        inside(w).httpgetfile->setTimeoutMs(300);
        server.mode = HttpFixture::Mode::Stall;
        inside(w).Timer1Timer();
        QVERIFY(!inside(w).Timer1->isActive());
        QVERIFY(done.wait(5000));
        QCOMPARE(done.last().at(0).toBool(), false);
        QVERIFY(inside(w).Timer1->isActive());
        QCOMPARE(readFile(target), record("downloaded") + "\r\n");
        QVERIFY(env.errors.messages.isEmpty());
    }

    // Servers that misbehave: whatever they send, the last good file and the
    // values shown stay, the tick goes on, and memory stays small.
    void badDownloadKeepsTheLastGoodRecord_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("reply");  // the body, or the raw reply
        QTest::addColumn<qint64>("streamSize");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<QString>("reason");    // in the error description
        using M = HttpFixture::Mode;
        const qint64 huge = 500LL * 1024 * 1024;
        QTest::newRow("204") << int(M::Raw) << QByteArray("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n")
                             << qint64(0) << false << "not what was asked for";
        QTest::newRow("empty 200") << int(M::Reply) << QByteArray() << qint64(0) << false << "not what was asked for";
        QTest::newRow("HTML error page")
            << int(M::Reply) << QByteArray("<html><body>12345 Service unavailable</body></html>\r\n") << qint64(0)
            << false << "not what was asked for";
        QTest::newRow("first field only starts like a record")
            << int(M::Reply) << QByteArray("123456 1 2 3 4 5 6\r\n") << qint64(0) << false << "not what was asked for";
        QTest::newRow("cut by a bad chunk header")
            << int(M::Raw)
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\nzz\r\n12345 1 2\r\n")
            << qint64(0) << false << "";
        // A record's first 16 bytes pass the first-field check.
        QTest::newRow("a good chunk, then a bad chunk header")
            << int(M::Raw)
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                          "10\r\n12345 1 2 3 4 5 \r\nzz\r\n6 7 8 9\r\n")
            << qint64(0) << false << "malformed";
        QTest::newRow("Content-Length the body falls short of")
            << int(M::Raw)
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 4000\r\nConnection: close\r\n\r\n12345 1 2 3 4 5 6\r\n")
            << qint64(0) << false << "closed before the whole body";
        QTest::newRow("500 MB announced") << int(M::Stream) << QByteArray() << huge << false << "larger than";
        QTest::newRow("500 MB in chunks") << int(M::Stream) << QByteArray() << huge << true << "larger than";
        QTest::newRow("trickling a byte at a time") << int(M::Trickle) << QByteArray() << qint64(0) << false
                                                    << "Not finished within";
        // Once taken for the client's own code of a file it cannot write.
        QTest::newRow("status -02")
            << int(M::Raw) << QByteArray("HTTP/1.1 -02 X\r\nContent-Length: 5\r\nConnection: close\r\n\r\n12345")
            << qint64(0) << false << "Not an HTTP reply";
    }
    void badDownloadKeepsTheLastGoodRecord()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, reply);
        QFETCH(qint64, streamSize);
        QFETCH(bool, chunked);
        QFETCH(QString, reason);
        ViewerTestEnv env;
        HttpFixture server;
        server.mode = HttpFixture::Mode(mode);
        server.body = reply;
        server.raw = reply;
        server.streamSize = streamSize;
        server.chunked = chunked;
        env.writeSettings("[New units]\r\nuse http?=yes\r\ninternet url=" + server.url().toUtf8() + "\r\n");
        Tmainform *w = env.start();
        const QString file = programFolder + "skyglassrawdata.txt";
        writeFile(file, record("last good") + "\r\n");
        w->ui->stationname->setText("unchanged");
        // A trickle never lets the idle time-out (10 s) fire: the deadline ends it.
        inside(w).httpgetfile->setDeadlineMs(1500);
        QSignalSpy done(inside(w).httpgetfile, &HttpClient::finished);
        const qint64 peakBefore = peakResidentKiB();
        QElapsedTimer held;
        held.start();
        inside(w).Timer1Timer();
        QVERIFY(done.wait(20000));
        QCOMPARE(done.last().at(0).toBool(), false);
        QVERIFY2(held.elapsed() < 5000, qPrintable(QStringLiteral("the tick was held %1 ms").arg(held.elapsed())));
        QVERIFY(inside(w).Timer1->isActive());
        QCOMPARE(readFile(file), record("last good") + "\r\n");
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("unchanged"));
        QVERIFY(!w->ui->datainled->isChecked());
        QVERIFY2(w->ui->Memo1->toPlainText().contains(reason), qPrintable(w->ui->Memo1->toPlainText()));
        QVERIFY(env.errors.messages.isEmpty());
        // Reading stopped early, and what was read never piled up in memory.
        QVERIFY2(server.bodyBytesSent < 64 * 1024 * 1024, qPrintable(QString::number(server.bodyBytesSent)));
        QVERIFY2(peakResidentKiB() - peakBefore < 64 * 1024,
                 qPrintable(QStringLiteral("peak grew by %1 KiB").arg(peakResidentKiB() - peakBefore)));
    }

    // A record counts as new data only when it differs from the last one
    // read, whatever the source: the same record again leaves the LED dark
    // and the time of the last data as it was, so once a minute has gone by
    // the LED, the title and the tray say since when no data came, with the
    // reading still shown; a changed record is new data again.
    void unchangedRecordIsNoNewData_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("record file") << "file";
        QTest::newRow("download") << "download";
        QTest::newRow("multicast") << "multicast";
    }
    void unchangedRecordIsNoNewData()
    {
        QFETCH(QString, source);
        ViewerTestEnv env;
        HttpFixture server;
        const QString file = env.program.path() + "/live.txt";
        QString from;
        if (source == "file") {
            env.writeSettings("[clientrawfile]\r\nuse=yes\r\nlocation=" + file.toUtf8() + "\r\n");
            from = file;
        } else if (source == "download") {
            env.writeSettings("[New units]\r\nuse http?=yes\r\ninternet url=" + server.url().toUtf8() + "\r\n");
            from = server.url();
        } else {
            env.writeSettings("[New units]\r\nport=45406\r\nserver=231.31.31.31\r\n");
            from = "231.31.31.31:45406";
        }
        Tmainform *w = env.start();
        Ui::Tmainform *m = w->ui;
        QSignalSpy downloaded(inside(w).httpgetfile, &HttpClient::finished);
        QSignalSpy received(inside(w).client, &MulticastReceiver::dataIn);
        QUdpSocket sender;
        // The station program puts a record where the source takes it from
        // (a station that stopped leaves the file as it is); then the tick.
        auto deliver = [&](const QByteArray &text) {
            if (source == "file") {
                if (readFile(file) != text + "\r\n")
                    writeFile(file, text + "\r\n");
            } else if (source == "download") {
                server.body = text + "\r\n";
            } else {
                const qsizetype before = received.size();
                sender.writeDatagram(text, QHostAddress(QStringLiteral("231.31.31.31")), 45406);
                if (!QTest::qWaitFor([&] { return received.size() > before; }, 5000))
                    return false;
            }
            const qsizetype before = downloaded.size();
            inside(w).Timer1Timer();
            return source != "download" || QTest::qWaitFor([&] { return downloaded.size() > before; }, 5000);
        };

        QVERIFY(deliver(record("first")));
        QVERIFY(m->datainled->isChecked());
        QCOMPARE(m->stationname->text(), QStringLiteral("first"));
        inside(w).ledtimerTimer();
        // As if the record had come a minute ago.
        const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-61);
        inside(w).dataStatus.recordArrived(longAgo);

        QVERIFY(deliver(record("first")));
        QVERIFY(!m->datainled->isChecked());
        QCOMPARE(inside(w).dataStatus.lastRecord(), QDateTime::fromMSecsSinceEpoch(longAgo.toMSecsSinceEpoch()));
        const QString stopped = "No data since " + longAgo.time().toString("HH:mm:ss") + " from " + from;
        QCOMPARE(m->datainled->caption(), "No data since " + longAgo.time().toString("HH:mm"));
        QCOMPARE(m->datainled->toolTip(), stopped);
        QCOMPARE(w->windowTitle(), "Skyglass vers 9.4 " + stopped);
        QCOMPARE(inside(w).FormTrayIcon1->hint(), stopped);
        QCOMPARE(m->stationname->text(), QStringLiteral("first"));
        QCOMPARE(m->temperaturedial->value(), 12.5);

        QVERIFY(deliver(record("second")));
        QVERIFY(m->datainled->isChecked());
        QCOMPARE(m->stationname->text(), QStringLiteral("second"));
        QVERIFY(m->datainled->caption().startsWith("Last data "));
        QVERIFY2(w->windowTitle().startsWith(QStringLiteral("Skyglass vers 9.4   N,0.0,12.5 \u00B0C")),
                 qPrintable(w->windowTitle()));
        QVERIFY(env.errors.messages.isEmpty());
    }

    // A source that fails says why in the title, the tray's and the LED's
    // tool tips, one line with the newest reason only, before the first
    // record and after records stopped; the first good record clears it.
    // The address's user name and password are never shown.
    void failingSourceSaysWhy_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("next");     // another failure of the same source
        QTest::addColumn<QString>("nextReason");
        QTest::newRow("server down") << "down" << "connection refused" << "404" << "HTTP status 404";
        QTest::newRow("404") << "404" << "HTTP status 404" << "down" << "connection refused";
        QTest::newRow("record file missing") << "missing" << "file not found" << "folder" << "is a folder";
        QTest::newRow("folder in the record file's place") << "folder" << "is a folder" << "missing"
                                                            << "file not found";
        QTest::newRow("bookmark's record file missing") << "bookmark missing" << "file not found"
                                                        << "bookmark folder" << "is a folder";
    }
    void failingSourceSaysWhy()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        QFETCH(QString, next);
        QFETCH(QString, nextReason);
        ViewerTestEnv env;
        HttpFixture server;
        const bool download = failure == "down" || failure == "404";
        const bool bookmark = failure.startsWith("bookmark");
        const QString file = env.program.path() + "/live.txt";
        QString shown;
        if (download) {
            const QString address = server.url().replace("http://", "http://weather:secret@");
            env.writeSettings("[New units]\r\nuse http?=yes\r\ninternet url=" + address.toUtf8() + "\r\n");
            shown = server.url();
        } else if (bookmark) {
            env.writeSettings("[clientrawfile]\r\nlocation bookmark2=" + file.toUtf8() + "\r\nbookmark2 use=yes\r\n");
            shown = file;
        } else {
            env.writeSettings("[clientrawfile]\r\nuse=yes\r\nlocation=" + file.toUtf8() + "\r\n");
            shown = file;
        }
        Tmainform *w = env.start();
        Ui::Tmainform *m = w->ui;
        if (bookmark)
            inside(w).bookmarkSelected2 = true;
        QSignalSpy downloaded(inside(w).httpgetfile, &HttpClient::finished);
        auto fail = [&](QString how) {
            how.remove("bookmark ");
            server.setDown(how == "down");
            server.status = how == "404" ? 404 : 200;
            QFile::remove(file);
            QDir(file).removeRecursively();
            if (how == "folder")
                QDir().mkpath(file);
        };
        auto repair = [&] {
            server.setDown(false);
            server.status = 200;
            server.body = record("good") + "\r\n";
            QDir(file).removeRecursively();
            writeFile(file, record("good") + "\r\n");
        };
        auto tick = [&] {
            const qsizetype before = downloaded.size();
            inside(w).Timer1Timer();
            // A download holds Timer1 until it ends.
            return inside(w).Timer1->isActive()
                || QTest::qWaitFor([&] { return downloaded.size() > before; }, 10000);
        };
        // Title, tray tool tip and LED tool tip: what each says.
        auto says = [&]() {
            return QStringList{w->windowTitle(), inside(w).FormTrayIcon1->hint(), m->datainled->toolTip()};
        };
        auto allSay = [&](const QString &text) {
            return QStringList{"Skyglass vers 9.4 " + text, text, text};
        };

        fail(failure);
        QVERIFY(tick());
        QCOMPARE(says(), allSay("Waiting for data from " + shown + ": " + reason));
        // A new reason takes the old one's place.
        fail(next);
        QVERIFY(tick());
        QCOMPARE(says(), allSay("Waiting for data from " + shown + ": " + nextReason));

        repair();
        QVERIFY(tick());
        QCOMPARE(m->stationname->text(), QStringLiteral("good"));
        const QString at = inside(w).dataStatus.lastRecord().time().toString("HH:mm:ss");
        QCOMPARE(m->datainled->toolTip(), "Last data " + at + " from " + shown);
        QVERIFY2(w->windowTitle().startsWith(QStringLiteral("Skyglass vers 9.4   N,0.0,12.5 \u00B0C")),
                 qPrintable(w->windowTitle()));

        // Failing after records came: the LED's tool tip says why at once;
        // once no data came for a minute, the title and the tray too.
        fail(failure);
        QVERIFY(tick());
        QCOMPARE(m->datainled->toolTip(), "Last data " + at + " from " + shown + ": " + reason);
        const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-61);
        inside(w).dataStatus.recordArrived(longAgo);
        QVERIFY(tick());
        const QString stopped = "No data since " + longAgo.time().toString("HH:mm:ss") + " from " + shown;
        QCOMPARE(says(), allSay(stopped + ": " + reason));

        // The same record as before is no new data, but the source answers again.
        repair();
        QVERIFY(tick());
        QCOMPARE(says(), allSay(stopped));
        for (const QString &text : says())
            QVERIFY2(!text.contains("secret") && !text.contains("weather"), qPrintable(text));

        // A failure belongs to its source: once another is chosen, it is not said.
        fail(failure);
        QVERIFY(tick());
        QCOMPARE(says(), allSay(stopped + ": " + reason));
        Formunits->show();
        Formunits->ui->CheckBox3->setChecked(false);
        Formunits->ui->CheckBoxinternet->setChecked(false);
        Formunits->bookmarkUseBoxes()[1]->setChecked(false);
        Formunits->ui->BitBtn1->click();
        QVERIFY(tick());
        const QString multicast = "No data since " + longAgo.time().toString("HH:mm:ss") + " from 231.31.31.31:333";
        QCOMPARE(says(), allSay(multicast));
        QVERIFY(env.errors.messages.isEmpty());
    }

    // The user name and password of a protected station page stay out of
    // all the window shows, its error box and memo included, while the
    // settings keep the address as typed.
    void addressPasswordIsNeverShown()
    {
        ViewerTestEnv env;
        HttpFixture server;
        server.body = record("fresh") + "\r\n";
        const QString address = server.url().replace("http://", "http://weather:s3cret@");
        env.writeSettings("[New units]\r\nuse http?=yes\r\ninternet url=" + address.toUtf8() + "\r\n");
        Tmainform *w = env.start();
        QSignalSpy done(inside(w).httpgetfile, &HttpClient::finished);
        auto shown = [&] {
            return QStringList{w->windowTitle(), inside(w).FormTrayIcon1->hint(), w->ui->datainled->toolTip(),
                               w->ui->Memo1->toPlainText()}
                + env.errors.messages;
        };
        auto noSecret = [&] {
            for (const QString &text : shown())
                if (text.contains("s3cret") || text.contains("weather:"))
                    return false;
            return true;
        };
        QCOMPARE(w->windowTitle(), "Skyglass vers 9.4 Waiting for data from " + server.url());
        QVERIFY(noSecret());

        // A download that cannot be kept brings up the error box; a server
        // that is down fills the memo and the title.
        QVERIFY(QDir().mkpath(programFolder + "skyglassrawdata.txt"));
        inside(w).Timer1Timer();
        QTRY_COMPARE(env.errors.messages.size(), 1);
        QVERIFY2(noSecret(), qPrintable(shown().join('\n')));
        server.setDown(true);
        inside(w).Timer1Timer();
        QVERIFY(done.wait(10000));
        QVERIFY(!w->ui->Memo1->toPlainText().isEmpty());
        QVERIFY2(w->windowTitle().startsWith("Skyglass vers 9.4 Waiting for data from " + server.url() + ": "),
                 qPrintable(w->windowTitle()));
        QVERIFY2(noSecret(), qPrintable(shown().join('\n')));

        QCOMPARE(Formunits->ui->Editurl->text(), address);
        Formunits->show();
        Formunits->ui->BitBtn1->click();
        QVERIFY2(env.settingsBytes().contains("internet url=" + address.toUtf8()), env.settingsBytes().constData());
    }

    // A proxy that answers the tunnel to an https address with a plain reply
    // of its own making gets nothing shown and nothing stored.
    void proxyCannotFakeASecureRecord()
    {
        ViewerTestEnv env;
        ConnectProxy proxy;
        proxy.fake = HttpFixture::rawReply("Content-Length: " + QByteArray::number(record("forged").size() + 2) + "\r\n",
                                           record("forged") + "\r\n");
        HttpClient::setExtraCertificateAuthorities(testAuthorityFile());
        const auto restore = qScopeGuard([] { HttpClient::setExtraCertificateAuthorities({}); });
        env.writeSettings("[New units]\r\nuse http?=yes\r\ninternet url=https://station.skyglass.test/clientraw.txt\r\n"
                          "proxy server=127.0.0.1\r\nproxy port="
                          + QByteArray::number(proxy.port()) + "\r\n");
        Tmainform *w = env.start();
        const QString file = programFolder + "skyglassrawdata.txt";
        writeFile(file, record("last good") + "\r\n");
        w->ui->stationname->setText("unchanged");
        QSignalSpy done(inside(w).httpgetfile, &HttpClient::finished);
        inside(w).Timer1Timer();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.last().at(0).toBool(), false);
        QCOMPARE(proxy.requestLines, QList<QByteArray>{"CONNECT station.skyglass.test:443 HTTP/1.1"});
        QCOMPARE(readFile(file), record("last good") + "\r\n");
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("unchanged"));
        QVERIFY(env.errors.messages.isEmpty());
    }

    // With the server down every poll adds a line to the error box, which
    // nothing reads: it keeps the newest thousand.
    void errorBoxKeepsTheNewestLines()
    {
        ViewerTestEnv env;
        Tmainform *w = env.start();
        for (int poll = 1; poll <= 1500; ++poll)
            emit inside(w).httpgetfile->error(HttpClient::ConnectionFailed, QStringLiteral("poll %1 failed").arg(poll));
        QCOMPARE(w->ui->Memo1->blockCount(), 1000);
        QVERIFY(w->ui->Memo1->toPlainText().endsWith("poll 1500 failed"));
        QVERIFY(w->ui->Memo1->toPlainText().startsWith("poll 501 failed"));
    }

    void downloadPausedEmptyAddressAndProxy()
    {
        ViewerTestEnv env;
        HttpFixture server;
        server.body = record("x");
        env.writeSettings("[New units]\r\nuse http?=yes\r\nproxy server=proxy.example\r\nproxy port=3128\r\n");
        Tmainform *w = env.start();
        // An empty address: nothing is fetched, and the tick goes on.
        inside(w).Timer1Timer();
        QVERIFY(inside(w).Timer1->isActive());
        QVERIFY(!inside(w).httpgetfile->isBusy());
        QCOMPARE(inside(w).httpgetfile->proxyServer(), QStringLiteral("proxy.example"));
        QCOMPARE(inside(w).httpgetfile->proxyPort(), 3128);
        // Paused while the address is edited.
        Formunits->ui->Editurl->setText(server.url());
        httpPaused = true;
        inside(w).Timer1Timer();
        QVERIFY(!inside(w).httpgetfile->isBusy());
        // An emptied proxy setting means a direct connection.
        httpPaused = false;
        viewerIni->writeString("New units", "proxy server", "");
        QSignalSpy done(inside(w).httpgetfile, &HttpClient::finished);
        inside(w).Timer1Timer();
        QCOMPARE(inside(w).httpgetfile->proxyServer(), QString());
        QVERIFY(done.wait(5000));
        QCOMPARE(server.requests, 1);
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("x"));
    }

    // What killed writes left beside the files we write goes at start; a
    // write another instance has just begun stays.
    void staleTemporariesGoAtStart()
    {
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\nwind=kts\r\n");
        const QString settings = env.config.path() + "/skyglass/";
        const QString program = env.program.path() + "/";
        const QStringList stale{settings + "crvviewer.ini.Ab12Cd.tmp", settings + "crvscreen.ini.Ab12Cd.tmp",
                                program + "skyglassrawdata.txt.Ab12Cd.tmp", program + "clientraw.txt.Ab12Cd.tmp"};
        const QString young = settings + "crvviewer.ini.Yo0ng1.tmp";
        for (const QString &path : stale + QStringList{young}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[New un");
            f.flush();
            if (path != young)
                QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        env.start();
        for (const QString &path : stale)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        QVERIFY(QFile::exists(young));
    }

    // The writers added later (history download, bitmaps, pages, request
    // files, the graphs' data files) leave temporaries in folders of their
    // own; the start sweeps every folder the program writes into, and takes
    // only what has our temporaries' shape.
    void staleTemporariesOfEveryWriterGoAtStart()
    {
        ViewerTestEnv env;
        QTemporaryDir custom;
        QTemporaryDir data;
        env.writeSettings("[customfile]\r\nlocation=" + custom.path().toUtf8() + "/\r\n[graphs]\r\ndatalocation="
                          + data.path().toUtf8() + "/\r\n");
        const QString program = env.program.path() + "/";
        const QString settings = env.config.path() + "/skyglass/";
        const QString ending = ".Ab12Cd.skyglass.tmp";
        const QStringList stale{program + "last31daysdata.inf" + ending, program + "last31daysdataextra.inf" + ending,
                                program + "tempdirplot.bmp" + ending,     program + "video1.html" + ending,
                                custom.path() + "/viewercustomtemp1.txt" + ending,
                                data.path() + "/plot1.inf" + ending,      settings + "crvviewer.ini" + ending};
        const QStringList kept{program + "notes.backup.tmp", program + "video1.html.Yo0ng1.skyglass.tmp"};
        for (const QString &path : stale + kept) {
            QFile f(path);
            QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
            f.write("half");
            f.flush();
            if (!path.contains("Yo0ng1"))
                QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        env.start();
        for (const QString &path : stale)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        for (const QString &path : kept)
            QVERIFY2(QFile::exists(path), qPrintable(path));
    }

    // A settings file that is a FIFO hung the start with no window: now the
    // window comes up on the defaults and the message says why.
    void settingsFileThatIsNoPlainFileIsReportedAtStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
    }
    void settingsFileThatIsNoPlainFileIsReportedAtStart()
    {
        QFETCH(QString, kind);
        ViewerTestEnv env;
        QVERIFY(QDir().mkpath(env.config.path() + "/skyglass"));
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(env.settingsPath()).constData(), 0644), 0);
        else
            QVERIFY(QFile::link("/dev/zero", env.settingsPath()));
        QElapsedTimer clock;
        clock.start();
        Tmainform *w = env.start();
        QTRY_VERIFY(!env.errors.messages.isEmpty());
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(w->isVisible());
        QVERIFY2(env.errors.messages.first().contains("not a regular file")
                     && env.errors.messages.first().contains(env.settingsPath()),
                 qPrintable(env.errors.messages.join('|')));
        QVERIFY(!QFileInfo(env.settingsPath()).isFile());
    }

    void bookmarkButtonChoosesFileAddressAndPort()
    {
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\nport=45401\r\ninternet url3=http://127.0.0.1/three.txt\r\n"
                          "bookmark port 3=45403\r\nbookmark port 4=45401\r\n");
        Tmainform *w = env.start();
        QCOMPARE(inside(w).client->localPort(), 45401);
        w->ui->Button4->click();
        QVERIFY(inside(w).bookmarkSelected3);
        QVERIFY(!inside(w).bookmarkSelected1);
        QVERIFY(bookmarkChosen);
        QCOMPARE(Formunits->ui->Editurl->text(), QStringLiteral("http://127.0.0.1/three.txt"));
        QCOMPARE(inside(w).client->localPort(), 45403);
        QVERIFY(inside(w).client->isActive());
        w->ui->Button5->click();
        QVERIFY(inside(w).bookmarkSelected4);
        QVERIFY(!inside(w).bookmarkSelected3);
        QCOMPARE(inside(w).client->localPort(), 45401);
        QCOMPARE(Formunits->ui->Editurl->text(), QString());
    }

    // Any host may send a malformed datagram. Its message box must not hold
    // back the good datagrams that follow while it waits for OK.
    void malformedDatagramDoesNotStopReception_data()
    {
        QTest::addColumn<QByteArray>("malformed");
        QTest::addColumn<QString>("message");
        QByteArray nan = record("bad");
        nan.replace("12345 0 0 0 12.5 80 ", "12345 0 0 0 12.5 nan ");
        QTest::newRow("nan in field 5") << nan << "'nan' is not a valid integer value";
        QTest::newRow("fewer than 14 fields") << QByteArray("12345 1 2 3 4 5 6 7") << "'' is not a valid integer value";
    }
    void malformedDatagramDoesNotStopReception()
    {
        QFETCH(QByteArray, malformed);
        QFETCH(QString, message);
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\nport=45404\r\nserver=231.31.31.31\r\n");
        Tmainform *w = env.start();
        QVERIFY(inside(w).client->isActive());
        QUdpSocket sender;
        const QHostAddress group(QStringLiteral("231.31.31.31"));
        bool appliedWhileOpen = false;
        ModalBoxHandler box;
        box.whileOpen = [&] {
            for (int n = 1; n <= 5; ++n)
                sender.writeDatagram(record("good" + QByteArray::number(n)), group, 45404);
            appliedWhileOpen = QTest::qWaitFor([&] { return w->ui->stationname->text() == "good5"; }, 3000);
        };
        setErrorHandler(&box);
        sender.writeDatagram(malformed, group, 45404);
        QTRY_COMPARE(box.messages.size(), 1);
        QCOMPARE(box.messages.first(), message);
        QVERIFY2(appliedWhileOpen, "the good datagrams waited for the box to close");
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("good5"));
    }

    // While a repaint is held records wait in the socket until it goes out;
    // a tick in between still shows every record that came before it, and
    // the held repaint brings the rest.
    void recordsWaitingForTheFrameReachTheTick()
    {
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\nport=45405\r\nserver=231.31.31.31\r\n");
        Tmainform *w = env.start();
        QVERIFY(inside(w).client->isActive());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QUdpSocket sender;
        const QHostAddress group(QStringLiteral("231.31.31.31"));
        // Two repaints within a frame: the second is held. A loaded machine
        // may let a frame pass between them: then they are asked again.
        auto twoRepaints = [&] {
            w->QWidget::update();
            QCoreApplication::processEvents();
            w->QWidget::update();
            QCoreApplication::processEvents();
            return inside(w).client->isDeferred();
        };
        QTRY_VERIFY_WITH_TIMEOUT(twoRepaints(), 10000);
        for (int n = 1; n <= 3; ++n)
            sender.writeDatagram(record("held" + QByteArray::number(n)), group, 45405);
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("-"));
        inside(w).Timer1Timer();
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("held3"));
        QVERIFY(w->ui->datainled->isChecked());
        sender.writeDatagram(record("after"), group, 45405);
        QTRY_COMPARE(w->ui->stationname->text(), QStringLiteral("after"));
        QTRY_VERIFY(!inside(w).client->isDeferred());
    }

    void multicastDatagramReachesTheParser()
    {
        ViewerTestEnv env;
        env.writeSettings("[New units]\r\nport=45402\r\nserver=231.31.31.31\r\n");
        Tmainform *w = env.start();
        QVERIFY(inside(w).client->isActive());
        QUdpSocket sender;
        const QByteArray datagram = record("multicast");
        QCOMPARE(sender.writeDatagram(datagram, QHostAddress(QStringLiteral("231.31.31.31")), 45402),
                 qint64(datagram.size()));
        QTRY_COMPARE(w->ui->stationname->text(), QStringLiteral("multicast"));
        // Texts from the network never render as markup.
        QCOMPARE(w->ui->stationname->textFormat(), Qt::PlainText);
        QCOMPARE(w->ui->solarreading->textFormat(), Qt::PlainText);
        QVERIFY(w->ui->datainled->isChecked());
        QCOMPARE(inside(w).live.liveHumidity, qint16(80));
    }
};

QTEST_MAIN(TestSources)
#include "tst_sources.moc"
