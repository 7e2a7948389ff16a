#include "httpfixture.h"

#include "platform/atomicfile.h"
#include "platform/httpclient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Downloads against a loopback server that lies: a body replaces the file
// only when it ended as its framing says, and a transfer given up stops
// costing the moment it is given up.
class TestHttpClient : public QObject
{
    Q_OBJECT
private slots:
    void bodyReplacesTheFileOnlyWhenItsFramingEnded_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("expected"); // the file afterwards; empty: the old one
        QTest::addColumn<QString>("reason");      // in the error text when it failed
        const QByteArray record = "12345 1 2 3 4 5 6 7 8 9\r\n";
        const auto raw = [](const QByteArray &head, const QByteArray &body, int status = 200) {
            return HttpFixture::rawReply(head, body, status);
        };
        QTest::newRow("Content-Length reached")
            << raw("Content-Length: " + QByteArray::number(record.size()) + "\r\n", record) << record << QString();
        QTest::newRow("Content-Length that the body falls short of")
            << raw("Content-Length: 5000\r\n", record) << QByteArray() << "closed before the whole body";
        QTest::newRow("bytes after the Content-Length are not taken")
            << raw("Content-Length: 5\r\n", record) << QByteArray("12345") << QString();
        QTest::newRow("malformed Content-Length")
            << raw("Content-Length: 12x\r\n", record) << QByteArray() << "Content-Length is malformed";
        QTest::newRow("chunks with their last chunk and trailer")
            << raw("Transfer-Encoding: chunked\r\n", "10;ext=1\r\n12345 1 2 3 4 5 \r\n9\r\n6 7 8 9\r\n\r\n0\r\nX-T: 1\r\n\r\n")
            << record << QString();
        // Qt 6.4 took the first chunk for the whole body here.
        QTest::newRow("a good chunk, then a bad chunk header")
            << raw("Transfer-Encoding: chunked\r\n", "10\r\n12345 1 2 3 4 5 \r\nzz\r\n6 7 8 9\r\n") << QByteArray()
            << "chunk header of the reply is malformed";
        QTest::newRow("chunks cut before the last chunk")
            << raw("Transfer-Encoding: chunked\r\n", "10\r\n12345 1 2 3 4 5 \r\n") << QByteArray()
            << "closed before the whole body";
        QTest::newRow("trailer lines without end")
            << raw("Transfer-Encoding: chunked\r\n", "4\r\n1234\r\n0\r\n" + QByteArray("X-T: 12345\r\n").repeated(7000))
            << QByteArray() << "header is longer than";
        QTest::newRow("a chunk longer than its header")
            << raw("Transfer-Encoding: chunked\r\n", "4\r\n12345 1 2\r\n0\r\n\r\n") << QByteArray()
            << "longer than its header";
        QTest::newRow("last chunk without its trailer's end")
            << raw("Transfer-Encoding: chunked\r\n", "4\r\n1234\r\n0\r\n") << QByteArray()
            << "closed before the whole body";
        QTest::newRow("neither length nor chunks: the close ends it") << raw("", record) << record << QString();
        QTest::newRow("headers cut off") << QByteArray("HTTP/1.1 200 OK\r\nContent-Le") << QByteArray()
                                         << "before a whole reply";
        QTest::newRow("not an HTTP reply") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << QByteArray()
                                           << "Not an HTTP reply";
        QTest::newRow("error status with an HTML page")
            << raw("Content-Type: text/html\r\n", "<html>gone</html>", 404) << QByteArray() << "HTTP status 404";
    }
    void bodyReplacesTheFileOnlyWhenItsFramingEnded()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, expected);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString target = dir.filePath("skyglassrawdata.txt");
        QVERIFY(writeFile(target, "12345 last good\r\n"));
        HttpFixture server;
        server.mode = HttpFixture::Mode::Raw;
        server.raw = reply;
        HttpClient client;
        client.setUrl(server.url());
        client.setLocalFile(target);
        QSignalSpy done(&client, &HttpClient::finished);
        QSignalSpy failed(&client, &HttpClient::error);
        client.get();
        QVERIFY(done.wait(5000));
        QCOMPARE(done.size(), 1);
        if (expected.isEmpty()) {
            QCOMPARE(done.first().at(0).toBool(), false);
            QCOMPARE(readFile(target), QByteArray("12345 last good\r\n"));
            QVERIFY2(failed.first().at(1).toString().contains(reason), qPrintable(failed.first().at(1).toString()));
            QVERIFY(failed.first().at(1).toString().contains(server.url()));
        } else {
            QVERIFY2(done.first().at(0).toBool(), qPrintable(failed.isEmpty() ? QString() : failed.first().at(1).toString()));
            QCOMPARE(readFile(target), expected);
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"skyglassrawdata.txt"});
    }

    void redirectIsFollowed()
    {
        QTemporaryDir dir;
        HttpFixture server;
        server.rawReplies["/old.txt"] = HttpFixture::rawReply("Location: /new.txt\r\nContent-Length: 0\r\n", "", 301);
        server.replies["/new.txt"] = {200, "12345 moved\r\n"};
        HttpClient client;
        client.setUrl(server.url("/old.txt"));
        client.setLocalFile(dir.filePath("x.txt"));
        QSignalSpy done(&client, &HttpClient::finished);
        client.get();
        QVERIFY(done.wait(5000));
        QVERIFY(done.first().at(0).toBool());
        QCOMPARE(readFile(dir.filePath("x.txt")), QByteArray("12345 moved\r\n"));
        QCOMPARE(server.paths, (QList<QByteArray>{"/old.txt", "/new.txt"}));
    }

    // Through a proxy a plain address is asked of the proxy whole; only the
    // proxy (here the loopback server) is ever connected to.
    void plainAddressThroughAProxy()
    {
        QTemporaryDir dir;
        HttpFixture proxy;
        proxy.body = "12345 via proxy\r\n";
        HttpClient client;
        client.setUrl("http://station.invalid:8080/data/clientraw.txt?x=1");
        client.setProxyServer("127.0.0.1");
        client.setProxyPort(QUrl(proxy.url()).port());
        client.setLocalFile(dir.filePath("x.txt"));
        QSignalSpy done(&client, &HttpClient::finished);
        client.get();
        QVERIFY(done.wait(5000));
        QVERIFY(done.first().at(0).toBool());
        QCOMPARE(proxy.paths, QList<QByteArray>{"http://station.invalid:8080/data/clientraw.txt?x=1"});
        QVERIFY(proxy.lastRequest.contains("\r\nHost: station.invalid:8080\r\n"));
        QCOMPARE(readFile(dir.filePath("x.txt")), proxy.body);
    }

    // A secure address over TLS, against a loopback server whose
    // certificate (a fixture made for 127.0.0.1) the test may trust or not.
    void secureAddress_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("trusted certificate") << true;
        QTest::newRow("untrusted certificate") << false;
    }
    void secureAddress()
    {
        QFETCH(bool, trusted);
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS back end");
        const auto fixture = [](const char *name) {
            QFile f(QStringLiteral(SKYGLASS_FIXTURES "/") + QLatin1String(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QSslCertificate cert(fixture("loopback-tls-cert.pem"));
        const QSslKey key(fixture("loopback-tls-key.pem"), QSsl::Rsa);
        QVERIFY(!cert.isNull() && !key.isNull());
        QSslConfiguration serverSide = QSslConfiguration::defaultConfiguration();
        serverSide.setLocalCertificate(cert);
        serverSide.setPrivateKey(key);
        QSslServer server;
        server.setSslConfiguration(serverSide);
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QByteArray request;
        connect(&server, &QTcpServer::pendingConnectionAvailable, this, [&] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s, &request] {
                    request += s->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    s->write(HttpFixture::rawReply("Content-Length: 16\r\n", "12345 over TLS\r\n"));
                    s->disconnectFromHost();
                });
            }
        });

        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        if (trusted) {
            QSslConfiguration clientSide = before;
            clientSide.addCaCertificate(cert);
            QSslConfiguration::setDefaultConfiguration(clientSide);
        }
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(before); });
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("x.txt"), "12345 old\r\n"));
        HttpClient client;
        client.setUrl(QStringLiteral("https://127.0.0.1:%1/clientraw.txt").arg(server.serverPort()));
        client.setLocalFile(dir.filePath("x.txt"));
        QSignalSpy done(&client, &HttpClient::finished);
        QSignalSpy failed(&client, &HttpClient::error);
        client.get();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().at(0).toBool(), trusted);
        QCOMPARE(readFile(dir.filePath("x.txt")), trusted ? QByteArray("12345 over TLS\r\n") : QByteArray("12345 old\r\n"));
        if (trusted)
            QVERIFY(request.startsWith("GET /clientraw.txt HTTP/1.1\r\n"));
        else
            QVERIFY(failed.first().at(1).toString().contains(client.url()));
    }

    // Each way a transfer is given up closes its connection at once: the
    // server sees it end, and nothing more is taken from it.
    void abandonedTransferStopsCosting_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("reason");
        using M = HttpFixture::Mode;
        QTest::newRow("endless header line") << int(M::EndlessHeader) << "header is longer than";
        QTest::newRow("trickle past the deadline") << int(M::Trickle) << "Not finished within";
        QTest::newRow("silent server past the time-out") << int(M::Stall) << "Timed out";
        QTest::newRow("body larger than allowed") << int(M::Stream) << "larger than";
    }
    void abandonedTransferStopsCosting()
    {
        QFETCH(int, mode);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        HttpFixture server;
        server.mode = HttpFixture::Mode(mode);
        server.streamSize = 500LL * 1024 * 1024;
        server.trickleMs = 20;
        HttpClient client;
        client.setUrl(server.url());
        client.setLocalFile(dir.filePath("x.txt"));
        client.setTimeoutMs(500);
        client.setDeadlineMs(1000);
        QSignalSpy done(&client, &HttpClient::finished);
        QSignalSpy failed(&client, &HttpClient::error);
        QElapsedTimer clock;
        clock.start();
        client.get();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().at(0).toBool(), false);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY2(failed.first().at(1).toString().contains(reason), qPrintable(failed.first().at(1).toString()));
        QVERIFY(!client.isBusy());
        QTRY_COMPARE_WITH_TIMEOUT(server.disconnects, 1, 2000);
        const qint64 sent = server.bodyBytesSent;
        QTest::qWait(300);
        QCOMPARE(server.bodyBytesSent, sent);
        QVERIFY2(sent < 16 * 1024 * 1024, qPrintable(QString::number(sent)));
        QVERIFY(!QFile::exists(dir.filePath("x.txt")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // A client used again after a failure starts clean.
    void clientIsReusableAfterAFailure()
    {
        QTemporaryDir dir;
        HttpFixture server;
        server.mode = HttpFixture::Mode::EndlessHeader;
        HttpClient client;
        client.setUrl(server.url());
        client.setLocalFile(dir.filePath("x.txt"));
        QSignalSpy done(&client, &HttpClient::finished);
        client.get();
        QVERIFY(done.wait(5000));
        server.mode = HttpFixture::Mode::Reply;
        server.body = "12345 again\r\n";
        client.get();
        QVERIFY(done.wait(5000));
        QVERIFY(done.last().at(0).toBool());
        QCOMPARE(readFile(dir.filePath("x.txt")), server.body);
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
