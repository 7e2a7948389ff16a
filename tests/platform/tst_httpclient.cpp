/*
 * Tests a client that downloads one address into a local file, against loopback fixtures that send
 * good, malformed, cut short, stalled or over-long replies, or sit behind a proxy or TLS. Each
 * case builds a fixture, points an HttpClient at it with setUrl and setLocalFile, calls get(), and
 * waits for the finished signal through a QSignalSpy. It then checks the finished flag, the error
 * signal's code and text, the bytes of the target file, and what the fixture saw: paths, request
 * lines and connection counts. Extra certificate authorities and fixed addresses are set through
 * static calls on HttpClient, so every case that sets one undoes it with a scope guard, and later
 * cases start from the defaults.
 */
#include "httpfixture.h"
#include "queuedcalls.h"

#include "platform/atomicfile.h"
#include "platform/httpclient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An absent file reads as the marker text, not as empty bytes, so a comparison against old or
// expected contents fails visibly.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Short-circuits: nothing is written when open fails, and a short write also gives false, for the
// caller's QVERIFY to catch.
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
    // libcurl and what it links cost every start that loads them: the first
    // transfer loads them, nothing before it.
    void libcurlIsLoadedByTheFirstTransfer()
    {
        // Scans this process's memory map, a Linux /proc file, for any mapped path containing the
        // library's name.
        const auto loaded = [] {
            QFile maps("/proc/self/maps");
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libcurl");
        };
        HttpClient client;
        // Checked after the client is built, so constructing an HttpClient must not map the
        // library; only the transfer may.
        QVERIFY(!loaded());
        QTemporaryDir dir;
        HttpFixture server;
        server.body = "12345\r\n";
        client.setUrl(server.url());
        client.setLocalFile(dir.filePath("x.txt"));
        QSignalSpy done(&client, &HttpClient::finished);
        client.get();
        // Only the end of the transfer matters here, not whether it succeeded; the map is read
        // after it.
        QVERIFY(done.wait(5000));
        QVERIFY(loaded());
    }

    void bodyReplacesTheFileOnlyWhenItsFramingEnded_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // An empty expectation can't also mean an empty download, so no row here expects a
        // zero-byte body.
        QTest::addColumn<QByteArray>("expected"); // the file afterwards; empty: the old one
        QTest::addColumn<QString>("reason");      // in the error text when it failed
        // The record is 25 bytes: "12345" and nine " d" pairs make 23, plus CRLF. The status rows
        // below announce Content-Length: 25 to match it.
        const QByteArray record = "12345 1 2 3 4 5 6 7 8 9\r\n";
        // Head holds extra header lines, each ending in CRLF; the status defaults to 200.
        const auto raw = [](const QByteArray &head, const QByteArray &body, int status = 200) {
            return HttpFixture::rawReply(head, body, status);
        };
        // The announced length is exactly the record's 25 bytes, so the body ends where its
        // framing says and replaces the file.
        QTest::newRow("Content-Length reached")
            << raw("Content-Length: " + QByteArray::number(record.size()) + "\r\n", record) << record << QString();
        // 25 bytes arrive where 5000 were announced, then the connection closes: the old file
        // stays.
        QTest::newRow("Content-Length that the body falls short of")
            << raw("Content-Length: 5000\r\n", record) << QByteArray() << "closed before the whole body";
        // Only the first 5 bytes, "12345", are written; the rest of the record after the announced
        // length is dropped and the download still succeeds.
        QTest::newRow("bytes after the Content-Length are not taken")
            << raw("Content-Length: 5\r\n", record) << QByteArray("12345") << QString();
        // The value must be all digits; "12x" is refused before any body is taken.
        QTest::newRow("malformed Content-Length")
            << raw("Content-Length: 12x\r\n", record) << QByteArray() << "Content-Length is malformed";
        // Sizes are hex: 0x10 = 16 bytes ("12345 1 2 3 4 5 "), then 9 bytes ("6 7 8 9\r\n"), 25 in
        // all, the record. The ";ext=1" extension is skipped, and the 0 chunk plus the trailer and
        // blank line end it.
        QTest::newRow("chunks with their last chunk and trailer")
            << raw("Transfer-Encoding: chunked\r\n", "10;ext=1\r\n12345 1 2 3 4 5 \r\n9\r\n6 7 8 9\r\n\r\n0\r\nX-T: 1\r\n\r\n")
            << record << QString();
        // Qt 6.4 took the first chunk for the whole body here.
        QTest::newRow("a good chunk, then a bad chunk header")
            << raw("Transfer-Encoding: chunked\r\n", "10\r\n12345 1 2 3 4 5 \r\nzz\r\n6 7 8 9\r\n") << QByteArray()
            << "chunk header of the reply is malformed";
        // For chunked bodies a close is no end: the 0 chunk never comes, so the file is kept.
        QTest::newRow("chunks cut before the last chunk")
            << raw("Transfer-Encoding: chunked\r\n", "10\r\n12345 1 2 3 4 5 \r\n") << QByteArray()
            << "closed before the whole body";
        // 7000 copies of a 12-byte trailer line give 84,000 bytes with no blank line, so the
        // trailer is refused as an over-long header.
        QTest::newRow("trailer lines without end")
            << raw("Transfer-Encoding: chunked\r\n", "4\r\n1234\r\n0\r\n" + QByteArray("X-T: 12345\r\n").repeated(7000))
            << QByteArray() << "header is longer than";
        // The header says 4 bytes, but "12345 1 2" runs on past them before its CRLF, so the chunk
        // does not end where its size says.
        QTest::newRow("a chunk longer than its header")
            << raw("Transfer-Encoding: chunked\r\n", "4\r\n12345 1 2\r\n0\r\n\r\n") << QByteArray()
            << "longer than its header";
        // The 0 chunk arrives but the blank line that ends its trailer never does before the
        // close.
        QTest::newRow("last chunk without its trailer's end")
            << raw("Transfer-Encoding: chunked\r\n", "4\r\n1234\r\n0\r\n") << QByteArray()
            << "closed before the whole body";
        // With neither Content-Length nor chunked coding, the close alone delimits the body, and
        // that is success.
        QTest::newRow("neither length nor chunks: the close ends it") << raw("", record) << record << QString();
        // The reply stops part-way through a header name, before the blank line that ends the
        // headers.
        QTest::newRow("headers cut off") << QByteArray("HTTP/1.1 200 OK\r\nContent-Le") << QByteArray()
                                         << "before a whole reply";
        // The first line is no HTTP status line.
        QTest::newRow("not an HTTP reply") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << QByteArray()
                                           << "Not an HTTP reply";
        // A refused request keeps the old file; its error code is the status itself, 404, as the
        // test reads back from this reason.
        QTest::newRow("error status with an HTML page")
            << raw("Content-Type: text/html\r\n", "<html>gone</html>", 404) << QByteArray() << "HTTP status 404";
        // A status is three digits; "-02" was once read as the client's own
        // code for a file that cannot be written.
        for (const QByteArray status : {"-02", "20", "2000", "+20", "2x0"})
            QTest::newRow("status " + status)
                << "HTTP/1.1 " + status + " X\r\nContent-Length: 25\r\nConnection: close\r\n\r\n" + record
                << QByteArray() << "Not an HTTP reply";
        // Read as a header, the folded line made a 16-byte prefix the record.
        QTest::newRow("a folded Content-Length") << raw("X-A: 1\r\n Content-Length: 16\r\n", record) << QByteArray()
                                                 << "folded header line";
        // Two lengths, 16 and 25, can't both frame the body, so neither is taken.
        QTest::newRow("two Content-Lengths that differ")
            << raw("Content-Length: 16\r\nContent-Length: 25\r\n", record) << QByteArray() << "in conflict";
        // Two Transfer-Encoding headers are refused even though the body would parse as chunks.
        QTest::newRow("two Transfer-Encoding headers")
            << raw("Transfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n", "10\r\n12345 1 2 3 4 5 \r\n0\r\n\r\n")
            << QByteArray() << "in conflict";
        // Chunked coding is taken only when it is the last coding listed.
        QTest::newRow("chunks not the last coding")
            << raw("Transfer-Encoding: chunked, identity\r\n", "10\r\n12345 1 2 3 4 5 \r\n0\r\n\r\n") << QByteArray()
            << "in conflict";
        // Only a close ends such a body, and a reset is no close.
        QTest::newRow("HTTP/1.0 body cut by a reset")
            << QByteArray("HTTP/1.0 200 OK\r\n\r\n12345 1 2 3") << QByteArray() << "failed before the whole body";
    }
    // The fixture sends each row's bytes verbatim in Raw mode, and the client's target already
    // holds a last good record to be kept or replaced.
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
        // The reset flag comes from the data tag, so only the row whose name contains "reset" ends
        // with a reset instead of a close.
        server.reset = QByteArray(QTest::currentDataTag()).contains("reset");
        HttpClient client;
        client.setUrl(server.url());
        client.setLocalFile(target);
        QSignalSpy done(&client, &HttpClient::finished);
        QSignalSpy failed(&client, &HttpClient::error);
        client.get();
        QVERIFY(done.wait(5000));
        // Each get() ends in exactly one finished signal, whatever the outcome.
        QCOMPARE(done.size(), 1);
        if (expected.isEmpty()) {
            // Failure path: finished carries false, the old record is intact, and the error text
            // names both the reason and the address.
            QCOMPARE(done.first().at(0).toBool(), false);
            QCOMPARE(readFile(target), QByteArray("12345 last good\r\n"));
            QVERIFY2(failed.first().at(1).toString().contains(reason), qPrintable(failed.first().at(1).toString()));
            QVERIFY(failed.first().at(1).toString().contains(server.url()));
            // The code is the server's status when it refused, or one of the
            // client's own, which no status can take.
            const int code = failed.first().at(0).toInt();
            // "HTTP status " is 12 characters, so for "HTTP status 404" mid(12) gives "404" and
            // the code must be 404; every other reason must give a negative code other than the
            // file-failure code.
            if (reason.startsWith("HTTP status "))
                QCOMPARE(code, reason.mid(12).toInt());
            else
                QVERIFY2(code < 0 && code != HttpClient::FileFailed, qPrintable(QString::number(code)));
        } else {
            // Success path: finished carries true, and on a failure the error text becomes the
            // message of the check.
            QVERIFY2(done.first().at(0).toBool(), qPrintable(failed.isEmpty() ? QString() : failed.first().at(1).toString()));
            QCOMPARE(readFile(target), expected);
        }
        // On both paths the folder ends with only the target in it, so no temporary file of the
        // download is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"skyglassrawdata.txt"});
    }

    // The first path answers 301 with a relative Location, and the second gives the body; the
    // fixture's path list proves both requests, in order.
    void redirectIsFollowed()
    {
        QTemporaryDir dir;
        HttpFixture server;
        // Content-Length: 0 ends the redirect's body at once, so the client can follow it without
        // waiting for a close.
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
        // The .invalid name can't resolve, so success shows the client handed the name to the
        // proxy rather than resolving it itself.
        client.setUrl("http://station.invalid:8080/data/clientraw.txt?x=1");
        client.setProxyServer("127.0.0.1");
        client.setProxyPort(QUrl(proxy.url()).port());
        client.setLocalFile(dir.filePath("x.txt"));
        QSignalSpy done(&client, &HttpClient::finished);
        client.get();
        QVERIFY(done.wait(5000));
        QVERIFY(done.first().at(0).toBool());
        // The proxy receives the whole address, with scheme, host, port and query, as the request
        // target.
        QCOMPARE(proxy.paths, QList<QByteArray>{"http://station.invalid:8080/data/clientraw.txt?x=1"});
        // The Host header still names the station and its port, not the proxy.
        QVERIFY(proxy.lastRequest.contains("\r\nHost: station.invalid:8080\r\n"));
        QCOMPARE(readFile(dir.filePath("x.txt")), proxy.body);
    }

    // A secure address over TLS, against a loopback server whose
    // certificate (a fixture made for 127.0.0.1, signed by a test authority)
    // the test may trust or not.
    void secureAddress_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("trusted certificate") << true;
        QTest::newRow("untrusted certificate") << false;
    }
    void secureAddress()
    {
        QFETCH(bool, trusted);
        // Without a TLS back end in Qt both rows are skipped rather than failed.
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS back end");
        TlsFixture server;
        // Only the trusted row adds the test authority; the untrusted row relies on the default
        // authorities, which don't include it.
        if (trusted)
            HttpClient::setExtraCertificateAuthorities(testAuthorityFile());
        // The guard clears the static setting even when a check returns early, so no later case
        // inherits the trust.
        const auto restore = qScopeGuard([] { HttpClient::setExtraCertificateAuthorities({}); });
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("x.txt"), "12345 old\r\n"));
        HttpClient client;
        client.setUrl(QStringLiteral("https://127.0.0.1:%1/clientraw.txt").arg(server.port()));
        client.setLocalFile(dir.filePath("x.txt"));
        QSignalSpy done(&client, &HttpClient::finished);
        QSignalSpy failed(&client, &HttpClient::error);
        client.get();
        // TLS cases get 10 seconds, twice the plain ones, for the handshake.
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().at(0).toBool(), trusted);
        // On failure the old file must survive intact; on success it holds the TLS fixture's body.
        QCOMPARE(readFile(dir.filePath("x.txt")), trusted ? QByteArray("12345 over TLS\r\n") : QByteArray("12345 old\r\n"));
        if (trusted) {
            // The request line proves the path reached the server inside the TLS session.
            QVERIFY(server.requests.value(0).startsWith("GET /clientraw.txt HTTP/1.1\r\n"));
        } else {
            // libcurl's own reason is in the message.
            const QString message = failed.first().at(1).toString();
            // The message carries both the client's address and the TLS library's own reason.
            QVERIFY2(message.contains(client.url()) && message.contains("SSL certificate problem"), qPrintable(message));
        }
    }

    // HTTPS through a proxy goes in a tunnel to the target, whose name the
    // certificate must carry (the proxy's own name is no proof); whatever
    // the proxy sends besides is never taken for the reply.
    void secureAddressThroughAProxy_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<bool>("proxyLies");
        QTest::addColumn<QString>("reason"); // empty: the download succeeds
        QTest::newRow("trusted") << "station.skyglass.test" << true << false << QString();
        QTest::newRow("untrusted") << "station.skyglass.test" << false << false << "SSL certificate problem";
        // Not its name: no check at all would pass it.
        QTest::newRow("certificate for another name") << "other.skyglass.test" << true << false << "not trusted";
        QTest::newRow("IPv6 address") << "[::1]" << true << false << QString();
        QTest::newRow("proxy fakes the reply") << "station.skyglass.test" << true << true << "No secure connection";
    }
    // A TLS fixture sits behind a proxy that accepts CONNECT and forwards to targetPort; the
    // client names the proxy "localhost" while the address names the station.
    void secureAddressThroughAProxy()
    {
        QFETCH(QString, host);
        QFETCH(bool, trusted);
        QFETCH(bool, proxyLies);
        QFETCH(QString, reason);
        TlsFixture server;
        ConnectProxy proxy;
        // The proxy forwards every tunnel to the TLS fixture's port, whatever host the CONNECT
        // line names.
        proxy.targetPort = server.port();
        // The lying row sets a plain reply with a 17-byte body; the client must fail with "No
        // secure connection" and the TLS server must see no request.
        if (proxyLies)
            proxy.fake = HttpFixture::rawReply("Content-Length: 17\r\n", "12345 from proxy\n");
        if (trusted)
            HttpClient::setExtraCertificateAuthorities(testAuthorityFile());
        const auto restore = qScopeGuard([] { HttpClient::setExtraCertificateAuthorities({}); });
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("x.txt"), "12345 old\r\n"));
        HttpClient client;
        // The authority is host:port as written, so the IPv6 row gives "[::1]:port", brackets
        // kept, both in the address and in the CONNECT line.
        const QString authority = QStringLiteral("%1:%2").arg(host).arg(server.port());
        client.setUrl("https://" + authority + "/clientraw.txt");
        // A name the certificate does not carry: checked against the proxy's
        // name, as it once was, the trusted certificate failed.
        client.setProxyServer("localhost");
        client.setProxyPort(proxy.port());
        client.setLocalFile(dir.filePath("x.txt"));
        QSignalSpy done(&client, &HttpClient::finished);
        QSignalSpy failed(&client, &HttpClient::error);
        client.get();
        QVERIFY(done.wait(10000));
        // Every row, failing ones too, sends exactly one CONNECT naming the target's authority,
        // never the proxy's.
        QCOMPARE(proxy.requestLines, QList<QByteArray>{"CONNECT " + authority.toUtf8() + " HTTP/1.1"});
        if (reason.isEmpty()) {
            QVERIFY2(done.first().at(0).toBool(), qPrintable(failed.value(0).value(1).toString()));
            QCOMPARE(readFile(dir.filePath("x.txt")), QByteArray("12345 over TLS\r\n"));
            // One request through the tunnel, and its Host header repeats the authority from the
            // address.
            QCOMPARE(server.requests.size(), 1);
            QVERIFY(server.requests.first().contains("\r\nHost: " + authority.toUtf8() + "\r\n"));
        } else {
            QCOMPARE(done.first().at(0).toBool(), false);
            QCOMPARE(readFile(dir.filePath("x.txt")), QByteArray("12345 old\r\n"));
            const QString message = failed.first().at(1).toString();
            QVERIFY2(message.contains(reason), qPrintable(message));
            // When the certificate or the tunnel is refused, the request never reaches the TLS
            // server.
            QVERIFY(server.requests.isEmpty());
        }
    }

    // A host whose first address drops every packet (an IPv6 route that is
    // broken) is reached at its second, long before the idle time-out.
    void brokenFirstAddressFallsBackToTheNext()
    {
        HttpFixture server;
        server.body = "12345 over IPv4\r\n";
        const quint16 port = quint16(QUrl(server.url()).port());
        // The silent port listens on the IPv6 loopback at the fixture's port; the skip covers
        // machines without IPv6 loopback.
        SilentPort silent(port);
        if (!silent.isListening())
            QSKIP("no IPv6 loopback here");
        // The silent address is silent indeed: a connection there never comes.
        QTcpSocket probe;
        // The probe proves the silent address never completes a connection within 300 ms.
        probe.connectToHost(QHostAddress::LocalHostIPv6, port);
        QVERIFY(!probe.waitForConnected(300));
        probe.abort();

        HttpClient::setFixedAddresses({QStringLiteral("station.skyglass.test:%1:[::1],127.0.0.1").arg(port)});
        const auto restore = qScopeGuard([] { HttpClient::setFixedAddresses({}); });
        QTemporaryDir dir;
        HttpClient client;
        client.setUrl(QStringLiteral("http://station.skyglass.test:%1/clientraw.txt").arg(port));
        client.setLocalFile(dir.filePath("x.txt"));
        // A 10-second time-out makes the 2-second bound below meaningful: only a fallback that
        // doesn't wait for it can pass.
        client.setTimeoutMs(10000);
        QSignalSpy done(&client, &HttpClient::finished);
        QElapsedTimer clock;
        clock.start();
        client.get();
        QVERIFY(done.wait(10000));
        QVERIFY(done.first().at(0).toBool());
        // Under 2 seconds means the client went on to the IPv4 address long before the time-out.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(readFile(dir.filePath("x.txt")), server.body);
    }

    // A secure address never leads to a plain one, also when a plain
    // address led to it.
    void redirectFromSecureToPlainIsRefused_data()
    {
        QTest::addColumn<bool>("startPlain");
        QTest::newRow("secure address") << false;
        QTest::newRow("plain address redirected to a secure one") << true;
    }
    void redirectFromSecureToPlainIsRefused()
    {
        QFETCH(bool, startPlain);
        HttpFixture plain;
        plain.body = "12345 in the clear\r\n";
        TlsFixture server;
        const QString secureUrl = QStringLiteral("https://127.0.0.1:%1/clientraw.txt").arg(server.port());
        // Plain start: a 302 on the plain fixture sends the client to the secure address.
        plain.rawReplies["/start.txt"] = HttpFixture::rawReply("Location: " + secureUrl.toUtf8() + "\r\nContent-Length: 0\r\n", "", 302);
        // The secure fixture answers every request with a 302 back to the plain fixture's address.
        server.reply = HttpFixture::rawReply("Location: " + plain.url().toUtf8() + "\r\nContent-Length: 0\r\n", "", 302);
        // The test authority is trusted here, so only the redirect rule can make the download
        // fail.
        HttpClient::setExtraCertificateAuthorities(testAuthorityFile());
        const auto restore = qScopeGuard([] { HttpClient::setExtraCertificateAuthorities({}); });
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("x.txt"), "12345 old\r\n"));
        HttpClient client;
        client.setUrl(startPlain ? plain.url("/start.txt") : secureUrl);
        client.setLocalFile(dir.filePath("x.txt"));
        QSignalSpy done(&client, &HttpClient::finished);
        QSignalSpy failed(&client, &HttpClient::error);
        client.get();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().at(0).toBool(), false);
        QVERIFY2(failed.first().at(1).toString().contains("redirect"), qPrintable(failed.first().at(1).toString()));
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(plain.paths, startPlain ? QList<QByteArray>{"/start.txt"} : QList<QByteArray>{});
        // A refused redirect leaves the old file untouched.
        QCOMPARE(readFile(dir.filePath("x.txt")), QByteArray("12345 old\r\n"));
    }

    // Polls of a server that keeps its connections open share one, and over
    // https one TLS handshake.
    void pollsShareOneConnection_data()
    {
        QTest::addColumn<bool>("secure");
        QTest::newRow("http") << false;
        QTest::newRow("https") << true;
    }
    void pollsShareOneConnection()
    {
        QFETCH(bool, secure);
        HttpFixture plain;
        plain.keepAlive = true;
        plain.body = "12345 kept\r\n";
        TlsFixture tls;
        tls.keepAlive = true;
        // Content-Length 12 matches "12345 kept\r\n", so each reply ends on its length and the
        // connection can be reused.
        tls.reply = "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n12345 kept\r\n";
        HttpClient::setExtraCertificateAuthorities(testAuthorityFile());
        const auto restore = qScopeGuard([] { HttpClient::setExtraCertificateAuthorities({}); });
        QTemporaryDir dir;
        HttpClient client;
        client.setUrl(secure ? QStringLiteral("https://127.0.0.1:%1/clientraw.txt").arg(tls.port()) : plain.url());
        client.setLocalFile(dir.filePath("x.txt"));
        QSignalSpy done(&client, &HttpClient::finished);
        // Three polls in a row, each waited for before the next get().
        for (int poll = 1; poll <= 3; ++poll) {
            client.get();
            QVERIFY(done.wait(5000));
            QVERIFY(done.last().at(0).toBool());
        }
        QCOMPARE(readFile(dir.filePath("x.txt")), QByteArray("12345 kept\r\n"));
        // The plain fixture counts requests as a number while the TLS one keeps a list, hence
        // size() on one side only.
        QCOMPARE(secure ? tls.requests.size() : plain.requests, 3);
        // Three requests over one connection prove reuse, and over https one handshake.
        QCOMPARE(secure ? tls.connections : plain.connections, 1);
    }

    // Each way a transfer is given up closes its connection at once: the
    // server sees it end, and nothing more is taken from it.
    void abandonedTransferStopsCosting_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("chunked");
        using M = HttpFixture::Mode;
        QTest::newRow("endless header line") << int(M::EndlessHeader) << "header is longer than" << false;
        QTest::newRow("trickle past the deadline") << int(M::Trickle) << "Not finished within" << false;
        QTest::newRow("silent server past the time-out") << int(M::Stall) << "Timed out" << false;
        QTest::newRow("body larger than allowed") << int(M::Stream) << "larger than" << false;
        // No length announced: the cap is passed as the chunks come.
        QTest::newRow("body in chunks larger than allowed") << int(M::Stream) << "larger than" << true;
    }
    void abandonedTransferStopsCosting()
    {
        QFETCH(int, mode);
        QFETCH(QString, reason);
        QFETCH(bool, chunked);
        QTemporaryDir dir;
        HttpFixture server;
        server.mode = HttpFixture::Mode(mode);
        server.chunked = chunked;
        // The stream offers 500 MiB, far beyond what the client should take before giving up.
        server.streamSize = 500LL * 1024 * 1024;
        // The trickle sends every 20 ms, so the 500 ms idle time-out never fires and only the 1000
        // ms deadline can end it.
        server.trickleMs = 20;
        HttpClient client;
        client.setUrl(server.url());
        client.setLocalFile(dir.filePath("x.txt"));
        // 500 ms without data is the idle time-out that the silent server meets.
        client.setTimeoutMs(500);
        // The deadline bounds the whole transfer at 1000 ms, however steadily data arrives.
        client.setDeadlineMs(1000);
        QSignalSpy done(&client, &HttpClient::finished);
        QSignalSpy failed(&client, &HttpClient::error);
        QElapsedTimer clock;
        clock.start();
        client.get();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().at(0).toBool(), false);
        // Five seconds leaves room for scheduling while still showing no case waited on the
        // server.
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY2(failed.first().at(1).toString().contains(reason), qPrintable(failed.first().at(1).toString()));
        // After finished the client must no longer be busy, so nothing of the transfer is still
        // running.
        QVERIFY(!client.isBusy());
        // The fixture must see its one connection end within 2 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(server.disconnects, 1, 2000);
        // The server sends only over a connection that is up: with its one
        // connection closed, and the client idle with nothing queued, no
        // byte more can be asked for.
        const qint64 sent = server.bodyBytesSent;
        // Queued calls run here; a late read of the dropped connection would raise the byte count
        // compared next.
        runQueuedCalls();
        QCOMPARE(server.connections, 1);
        QCOMPARE(server.bodyBytesSent, sent);
        // 16 MiB is a small share of the 500 MiB on offer, so the cap or time-out cut the stream
        // early.
        QVERIFY2(sent < 16 * 1024 * 1024, qPrintable(QString::number(sent)));
        // A given-up transfer leaves neither the target nor any temporary file in the folder.
        QVERIFY(!QFile::exists(dir.filePath("x.txt")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // The short reason a title or tool tip shows: a few words, never the
    // address, there when error() is, and gone once the next transfer starts.
    void reasonSaysWhyInAFewWords_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nothing listens") << "refused" << "connection refused";
        QTest::newRow("server refuses") << "404" << "HTTP status 404";
        QTest::newRow("silent server") << "silent" << "timed out";
        QTest::newRow("body too large") << "large" << "file too large";
        QTest::newRow("not a reply") << "garbage" << "bad reply";
    }
    void reasonSaysWhyInAFewWords()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        HttpFixture server;
        server.mode = HttpFixture::Mode::Raw;
        // Each kind sets up one failure: a 404, a server that never answers, a 100-byte body over
        // the 50-byte cap, or bytes that are no reply.
        if (kind == "404")
            server.raw = HttpFixture::rawReply("Content-Length: 4\r\n", "gone", 404);
        else if (kind == "silent")
            server.mode = HttpFixture::Mode::Stall;
        else if (kind == "large")
            server.raw = HttpFixture::rawReply("Content-Length: 100\r\n", QByteArray(100, '1'));
        else
            server.raw = "SSH-2.0-OpenSSH\r\n\r\n";
        QString url = server.url();
        if (kind == "refused") {
            // The listener lives only inside this block, so its port is free and closed when the
            // client connects, giving a refused connection.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            url = QStringLiteral("http://127.0.0.1:%1/clientraw.txt").arg(closed.serverPort());
        }
        HttpClient client;
        client.setUrl(url);
        client.setLocalFile(dir.filePath("x.txt"));
        client.setTimeoutMs(500);
        // 50 bytes is below the announced 100, so the large kind fails as too large.
        client.setMaximumSize(50);
        QString atError;
        // The reason is captured while error() is emitted, to show it is already set then, and is
        // compared again after finished.
        connect(&client, &HttpClient::error, this, [&] { atError = client.reason(); });
        QSignalSpy done(&client, &HttpClient::finished);
        client.get();
        QVERIFY(done.wait(5000));
        QCOMPARE(atError, reason);
        QCOMPARE(client.reason(), reason);

        // The same fixture switches to a normal reply so the client can be reused for a clean
        // transfer.
        server.mode = HttpFixture::Mode::Reply;
        server.body = "12345\r\n";
        client.setUrl(server.url());
        client.get();
        // Checked straight after get(), before any event runs, so starting a transfer clears the
        // reason at once.
        QCOMPARE(client.reason(), QString());
        QVERIFY(done.wait(5000));
        QVERIFY(done.last().at(0).toBool());
        QCOMPARE(client.reason(), QString());
    }

    // A client used again after a failure starts clean.
    void clientIsReusableAfterAFailure()
    {
        QTemporaryDir dir;
        HttpFixture server;
        // An endless header makes the first transfer fail.
        server.mode = HttpFixture::Mode::EndlessHeader;
        HttpClient client;
        client.setUrl(server.url());
        client.setLocalFile(dir.filePath("x.txt"));
        QSignalSpy done(&client, &HttpClient::finished);
        client.get();
        QVERIFY(done.wait(5000));
        server.mode = HttpFixture::Mode::Reply;
        server.body = "12345 again\r\n";
        // The second get() on the same client, same file, must succeed with no leftover state from
        // the failure.
        client.get();
        QVERIFY(done.wait(5000));
        QVERIFY(done.last().at(0).toBool());
        QCOMPARE(readFile(dir.filePath("x.txt")), server.body);
    }
};

// QtTest's main without a widget application, since these cases use no windows.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
