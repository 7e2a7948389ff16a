#include "historytestdata.h"
#include "httpfixture.h"
#include "platform/httpclient.h"
#include "sidewindows/historydownload.h"
#include "sidewindows/historyfiles.h"

#include <QSignalSpy>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Distinct values at both ends of every array, so a field read from a
// neighbour's offset, or an array shifted by one, shows.
std::unique_ptr<THistoryRecord> sentinels(int seed)
{
    auto d = std::make_unique<THistoryRecord>();
    for (size_t e : {size_t(0), size_t(newestMinute)}) {
        const int s = seed + int(e % 7);
        d->speed[e] = std::uint8_t(11 + s);
        d->gust[e] = std::uint8_t(22 + s);
        d->speed3[e] = std::uint8_t(33 + s);
        d->hour[e] = std::uint8_t(4 + s);
        d->day[e] = std::uint8_t(25 + s);
        d->temperature[e] = -12.5 - s;
        d->barometer[e] = 1001.75 + s;
        d->rain[e] = 3.25 + s;
        d->humidity[e] = -(77 + s);
        d->direction[e] = 359 - s;
    }
    return d;
}

// Array by array: the struct has padding between its byte and double arrays,
// whose bytes nothing sets. Doubles by their bits, so NaNs compare too.
template<typename T, size_t N>
bool sameArray(const std::array<T, N> &a, const std::array<T, N> &b)
{
    return std::memcmp(a.data(), b.data(), sizeof(T) * N) == 0;
}

bool sameRecord(const THistoryRecord &a, const THistoryRecord &b)
{
    return sameArray(a.speed, b.speed) && sameArray(a.gust, b.gust) && sameArray(a.speed3, b.speed3)
        && sameArray(a.hour, b.hour) && sameArray(a.day, b.day) && sameArray(a.temperature, b.temperature)
        && sameArray(a.barometer, b.barometer) && sameArray(a.rain, b.rain) && sameArray(a.humidity, b.humidity)
        && sameArray(a.direction, b.direction);
}

} // namespace

class TestHistoryFiles : public QObject
{
    Q_OBJECT
private slots:
    void fieldsAtTheirOffsets();
    void badFilesKeepTheBuffers_data();
    void badFilesKeepTheBuffers();
    void longerFileReadsItsFirstRecord();
    void readOnlyFileIsRead();
    void junkDownloadKeepsTheOldCopies_data();
    void junkDownloadKeepsTheOldCopies();
};

void TestHistoryFiles::fieldsAtTheirOffsets()
{
    QTemporaryDir dir;
    const auto want = sentinels(0);
    auto solar = std::make_unique<THistoryExtraRecord>();
    solar->solar[0] = 123.5;
    solar->solar[newestMinute] = 1499.25;
    writeFile(dir.filePath(historyDataName), historyDataBytes(*want));
    writeFile(dir.filePath(historyExtraName), historyExtraBytes(*solar));
    auto got = std::make_unique<THistoryRecord>();
    auto gotExtra = std::make_unique<THistoryExtraRecord>();
    QCOMPARE(readHistoryData(dir.filePath(historyDataName), *got), int(historyReadOk));
    QCOMPARE(readHistoryExtra(dir.filePath(historyExtraName), *gotExtra), int(historyReadOk));
    QVERIFY(sameRecord(*got, *want));
    QCOMPARE(gotExtra->solar[0], 123.5);
    QCOMPARE(gotExtra->solar[newestMinute], 1499.25);
}

// A file the station program is rewriting (short), a missing one, or a
// folder in its place: nothing of the buffer changes, and the result says why.
void TestHistoryFiles::badFilesKeepTheBuffers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("result");
    QTest::newRow("short by one byte") << 0 << int(historyFileTooShort);
    QTest::newRow("half a file") << 1 << int(historyFileTooShort);
    QTest::newRow("empty") << 2 << int(historyFileTooShort);
    QTest::newRow("missing") << 3 << int(historyFileNotFound);
    QTest::newRow("a folder") << 4 << int(historyAccessDenied);
}

void TestHistoryFiles::badFilesKeepTheBuffers()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(historyDataName);
    const auto old = sentinels(1);
    auto buffer = std::make_unique<THistoryRecord>(*old);
    const QByteArray next = historyDataBytes(*sentinels(2));
    switch (kind) {
    case 0: writeFile(path, next.left(next.size() - 1)); break;
    case 1: writeFile(path, next.left(next.size() / 2)); break;
    case 2: writeFile(path, QByteArray()); break;
    case 3: break;
    case 4: QVERIFY(QDir().mkpath(path)); break;
    }
    QTEST(readHistoryData(path, *buffer), "result");
    QVERIFY(sameRecord(*buffer, *old));

    auto extra = std::make_unique<THistoryExtraRecord>();
    extra->solar[newestMinute] = 77;
    if (kind == 0)
        writeFile(dir.filePath(historyExtraName), QByteArray(int(THistoryExtraRecord::fileSize) - 1, '\x40'));
    if (kind == 0 || kind == 3) {
        QTEST(readHistoryExtra(dir.filePath(historyExtraName), *extra), "result");
        QCOMPARE(extra->solar[newestMinute], 77.0);
    }
}

void TestHistoryFiles::longerFileReadsItsFirstRecord()
{
    QTemporaryDir dir;
    const auto want = sentinels(3);
    writeFile(dir.filePath(historyDataName), historyDataBytes(*want) + historyDataBytes(*sentinels(4)));
    auto got = std::make_unique<THistoryRecord>();
    QCOMPARE(readHistoryData(dir.filePath(historyDataName), *got), int(historyReadOk));
    QVERIFY(sameRecord(*got, *want));
}

// Opened for reading only: a file that may not be written is still read.
// (Tests run as root, whom permissions do not stop; the mode still shows
// the open asks for no write access.)
void TestHistoryFiles::readOnlyFileIsRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(historyDataName);
    const auto want = sentinels(5);
    writeFile(path, historyDataBytes(*want));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    auto got = std::make_unique<THistoryRecord>();
    QCOMPARE(readHistoryData(path, *got), int(historyReadOk));
    QVERIFY(sameRecord(*got, *want));
    QCOMPARE(QFileInfo(path).size(), THistoryRecord::fileSize);
}

// A reply that is no history file, however the server dresses it, is a
// failed download: the old copies stay, and the message names the address
// and the reason.
void TestHistoryFiles::junkDownloadKeepsTheOldCopies_data()
{
    QTest::addColumn<int>("step"); // the file that gets the junk
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("reason");
    const QByteArray html = "<html><body>Moved to our new site</body></html>\r\n";
    const auto raw = [](const QByteArray &head, const QByteArray &body) { return HttpFixture::rawReply(head, body); };
    const QByteArray data = historyDataBytes(*sentinels(9));
    QTest::newRow("HTML page") << 1 << raw("Content-Type: text/html\r\n", html) << "not one";
    QTest::newRow("1000 bytes") << 1 << raw("Content-Length: 1000\r\n", QByteArray(1000, 'x'))
                                << "1000 bytes is not one";
    QTest::newRow("a record and a half") << 1 << raw("", data + data.left(data.size() / 2)) << "not one";
    QTest::newRow("two records") << 1 << raw("", data + data) << "not one";
    QTest::newRow("lying Content-Length")
        << 1 << raw("Content-Length: " + QByteArray::number(data.size()) + "\r\n", data.left(1000))
        << "closed before the whole body";
    QTest::newRow("cut by a bad chunk header")
        << 1 << raw("Transfer-Encoding: chunked\r\n", "3e8\r\n" + data.left(1000) + "\r\nnot-hex\r\n")
        << "chunk header";
    QTest::newRow("HTML page as the extra file") << 2 << raw("", html) << "not one";
}

void TestHistoryFiles::junkDownloadKeepsTheOldCopies()
{
    QFETCH(int, step);
    QFETCH(QByteArray, reply);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    const QByteArray oldData = historyDataBytes(*sentinels(1));
    const QByteArray oldExtra(THistoryExtraRecord::fileSize, '\x11');
    writeFile(folder + historyDataName, oldData);
    writeFile(folder + historyExtraName, oldExtra);
    const QByteArray newData = historyDataBytes(*sentinels(2));
    HttpFixture server;
    server.replies["/h/" + QByteArray(historyDataName)] = {200, newData};
    server.replies["/h/" + QByteArray(historyExtraName)] = {200, QByteArray(THistoryExtraRecord::fileSize, '\x22')};
    const QByteArray junkPath = "/h/" + QByteArray(step == 1 ? historyDataName : historyExtraName);
    server.rawReplies[junkPath] = reply;

    HttpClient client;
    HistoryDownload download(&client);
    QSignalSpy done(&download, &HistoryDownload::finished);
    download.start(server.url("/h/"), folder);
    QVERIFY(done.wait(10000));
    QCOMPARE(done.first().at(0).toBool(), false);
    const QString message = done.first().at(1).toString();
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY2(message.contains(server.url(QString::fromLatin1(junkPath))), qPrintable(message));
    // A junk first file stops the sequence; a junk second one leaves the
    // first, which arrived whole, as the new copy.
    QCOMPARE(readBytes(folder + historyDataName), step == 1 ? oldData : newData);
    QCOMPARE(readBytes(folder + historyExtraName), oldExtra);
    QCOMPARE(server.paths.size(), step);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

QTEST_MAIN(TestHistoryFiles)
#include "tst_historyfiles.moc"
