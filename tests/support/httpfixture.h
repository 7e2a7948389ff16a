#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <limits>
#include <utility>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A tiny HTTP server on 127.0.0.1 for download tests. It answers every GET
// in the way its mode says (in Reply mode, per path when replies names it), so a test can play the servers that misbehave:
//   Reply   the status and body given, with their Content-Length
//   Stall   nothing at all after the request
//   Raw     the bytes of raw as they are (a reply of the test's own making)
//   Stream  a body of streamSize bytes made up as it goes, with its length
//           announced or sent in chunks, so a huge body costs no memory here
//   Trickle the headers, then one byte of body every trickleMs
//   EndlessHeader  a status line, then one header line that never ends,
//           sent as fast as the client takes it
// Raw plays the lies: a bad chunk header, a Content-Length the body falls
// short of, an HTML page; rawReply() builds such replies.
class HttpFixture : public QObject
{
public:
    enum class Mode { Reply, Stall, Raw, Stream, Trickle, EndlessHeader };

    // A reply with the given head lines after the status line, then body.
    static QByteArray rawReply(const QByteArray &headLines, const QByteArray &body, int status = 200)
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\n" + headLines + "Connection: close\r\n\r\n" + body;
    }

    HttpFixture()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        m_port = m_server.serverPort();
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                ++connections;
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_request += s->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    ++requests;
                    lastRequest = m_request;
                    paths << m_request.mid(m_request.indexOf(' ') + 1,
                                           m_request.indexOf(' ', m_request.indexOf(' ') + 1) - m_request.indexOf(' ') - 1);
                    m_request.clear();
                    if (hold) {
                        m_held.append({QPointer<QTcpSocket>(s), paths.last()});
                        return;
                    }
                    answer(s, paths.last());
                });
                connect(s, &QTcpSocket::disconnected, s, [this, s] {
                    ++disconnects;
                    s->deleteLater();
                });
            }
        });
    }

    QString url(const QString &path = QStringLiteral("/clientraw.txt")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

    // Down, the port is closed and a connection to it refused, as to a
    // server that is not running; up again, it listens on the same port.
    bool setDown(bool down)
    {
        if (down) {
            m_server.close();
            return true;
        }
        return m_server.isListening() || m_server.listen(QHostAddress::LocalHost, m_port);
    }

    Mode mode = Mode::Reply;
    int status = 200;
    QByteArray body;
    QByteArray raw;
    qint64 streamSize = 0;
    bool chunked = false;
    int trickleMs = 100;
    // Raw mode: the connection ends in a reset, not a close.
    bool reset = false;
    // Reply mode: the connection stays open for the next request.
    bool keepAlive = false;
    // Connections accepted.
    int connections = 0;
    int requests = 0;
    QByteArray lastRequest;
    // The path of every request, in order.
    QList<QByteArray> paths;
    // Per-path replies (Reply mode): a path listed here gets its own status
    // and body instead of status and body.
    QMap<QByteArray, std::pair<int, QByteArray>> replies;
    // Per-path raw replies, in any mode: a path listed here gets these bytes.
    QMap<QByteArray, QByteArray> rawReplies;
    // Body bytes handed to the socket so far (Stream, Trickle and
    // EndlessHeader, where they are header bytes).
    qint64 bodyBytesSent = 0;
    // Connections that ended, by either side.
    int disconnects = 0;
    // While set, requests are taken and wait for release(): a test can act
    // while a transfer is certainly running, however fast the machine.
    bool hold = false;
    void release()
    {
        hold = false;
        const auto held = std::exchange(m_held, {});
        for (const auto &[socket, path] : held)
            if (socket)
                answer(socket, path);
    }

private:
    void answer(QTcpSocket *s, const QByteArray &path)
    {
        if (rawReplies.contains(path)) {
            s->write(rawReplies.value(path));
            s->disconnectFromHost();
            return;
        }
        switch (mode) {
        case Mode::Stall:
            return;
        case Mode::Raw:
            s->write(raw);
            if (reset) {
                // Out to the system, then a reset in place of a close.
                s->flush();
                const linger hard{1, 0};
                setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                s->abort();
                return;
            }
            s->disconnectFromHost();
            return;
        case Mode::Reply: {
            const auto [code, bytes] = replies.value(path, {status, body});
            s->write("HTTP/1.1 " + QByteArray::number(code) + " X\r\nContent-Length: " + QByteArray::number(bytes.size())
                     + (keepAlive ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n") + bytes);
            if (!keepAlive)
                s->disconnectFromHost();
            return;
        }
        case Mode::Stream:
            s->write(QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n")
                     + (chunked ? QByteArray("Transfer-Encoding: chunked\r\n")
                                : "Content-Length: " + QByteArray::number(streamSize) + "\r\n")
                     + "\r\n");
            m_left = streamSize;
            // More only as the socket drains, so memory here stays small.
            connect(s, &QTcpSocket::bytesWritten, s, [this, s] { streamMore(s); });
            streamMore(s);
            return;
        case Mode::EndlessHeader:
            s->write("HTTP/1.1 200 OK\r\nX-Endless: ");
            m_left = std::numeric_limits<qint64>::max();
            connect(s, &QTcpSocket::bytesWritten, s, [this, s] { endlessMore(s); });
            endlessMore(s);
            return;
        case Mode::Trickle: {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\nConnection: close\r\n\r\n12345");
            auto *timer = new QTimer(s);
            QPointer<QTcpSocket> socket(s);
            connect(timer, &QTimer::timeout, s, [this, socket] {
                if (socket && socket->state() == QAbstractSocket::ConnectedState) {
                    socket->write(" ");
                    ++bodyBytesSent;
                }
            });
            timer->start(trickleMs);
            return;
        }
        }
    }

    void endlessMore(QTcpSocket *s)
    {
        static const QByteArray block(65536, 'a');
        while (s->bytesToWrite() < 256 * 1024 && s->state() == QAbstractSocket::ConnectedState) {
            s->write(block);
            bodyBytesSent += block.size();
        }
    }

    void streamMore(QTcpSocket *s)
    {
        static const QByteArray block(65536, 'x');
        while (m_left > 0 && s->bytesToWrite() < 1024 * 1024 && s->state() == QAbstractSocket::ConnectedState) {
            const qint64 n = qMin<qint64>(block.size(), m_left);
            if (chunked)
                s->write(QByteArray::number(n, 16) + "\r\n" + block.left(n) + "\r\n");
            else
                s->write(block.constData(), n);
            m_left -= n;
            bodyBytesSent += n;
        }
        if (m_left == 0 && s->state() == QAbstractSocket::ConnectedState) {
            m_left = -1;
            if (chunked)
                s->write("0\r\n\r\n");
            s->disconnectFromHost();
        }
    }

    QTcpServer m_server;
    quint16 m_port = 0;
    QByteArray m_request;
    qint64 m_left = 0;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> m_held;
};

#ifdef SKYGLASS_FIXTURES
// The fixture's certificate (for station.skyglass.test, 127.0.0.1 and ::1)
// and the authority that signed it, for HttpClient::setExtraCertificateAuthorities.
inline QString testAuthorityFile()
{
    return QStringLiteral(SKYGLASS_FIXTURES "/test-authority-cert.pem");
}

// An HTTPS server on 127.0.0.1 with the fixture's certificate: each request
// gets reply (or its path's entry in replies), and the connection is closed
// unless keepAlive is set.
class TlsFixture : public QObject
{
public:
    TlsFixture()
    {
        const auto read = [](const char *name) {
            QFile f(QStringLiteral(SKYGLASS_FIXTURES "/") + QLatin1String(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(read("loopback-tls-cert.pem")));
        config.setPrivateKey(QSslKey(read("loopback-tls-key.pem"), QSsl::Rsa));
        m_server.setSslConfiguration(config);
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                ++connections;
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_request += s->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    requests << m_request.left(m_request.indexOf("\r\n\r\n") + 4);
                    const QByteArray path = m_request.split(' ').value(1);
                    m_request.clear();
                    s->write(replies.value(path, reply));
                    if (!keepAlive)
                        s->disconnectFromHost();
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

    QByteArray reply = HttpFixture::rawReply("Content-Length: 16\r\n", "12345 over TLS\r\n");
    QMap<QByteArray, QByteArray> replies;
    // The connection stays open for the next request.
    bool keepAlive = false;
    // Each request's head as it came, after the TLS handshake.
    QList<QByteArray> requests;
    int connections = 0;

private:
    QSslServer m_server;
    QByteArray m_request;
};

#endif

// An HTTP proxy on 127.0.0.1 that takes CONNECT requests: it notes the
// request line and opens the tunnel to 127.0.0.1:targetPort whatever host
// was named. With fake set it plays a proxy that lies: its "200" for the
// tunnel comes with fake, a plain reply, in the same packet.
class ConnectProxy : public QObject
{
public:
    ConnectProxy()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                serve(s);
        });
    }
    quint16 port() const { return m_server.serverPort(); }

    quint16 targetPort = 0;
    QByteArray fake;
    QList<QByteArray> requestLines;

private:
    void serve(QTcpSocket *s)
    {
        auto *head = new QByteArray;
        connect(s, &QTcpSocket::disconnected, s, [s, head] {
            delete head;
            s->deleteLater();
        });
        connect(s, &QTcpSocket::readyRead, s, [this, s, head] {
            if (head->endsWith("\r\n\r\n"))
                return;
            // A byte at a time, so nothing past the request head is taken here.
            char c;
            while (!head->endsWith("\r\n\r\n") && s->getChar(&c))
                head->append(c);
            if (!head->endsWith("\r\n\r\n"))
                return;
            requestLines << head->left(head->indexOf("\r\n"));
            if (!fake.isEmpty()) {
                s->write("HTTP/1.1 200 Connection established\r\n\r\n" + fake);
                s->disconnectFromHost();
                return;
            }
            auto *target = new QTcpSocket(s);
            connect(target, &QTcpSocket::connected, s, [s, target] {
                s->write("HTTP/1.1 200 Connection established\r\n\r\n");
                target->write(s->readAll());
            });
            connect(target, &QTcpSocket::readyRead, s, [s, target] { s->write(target->readAll()); });
            connect(target, &QTcpSocket::disconnected, s, [s] { s->disconnectFromHost(); });
            disconnect(s, &QTcpSocket::readyRead, nullptr, nullptr);
            connect(s, &QTcpSocket::readyRead, target, [s, target] { target->write(s->readAll()); });
            target->connectToHost(QHostAddress::LocalHost, targetPort);
        });
    }

    QTcpServer m_server;
};

// A TCP port on ::1 that never answers: its listening socket's queue is
// full, so the system drops every further connection request without a
// word, as a broken route does. Nothing leaves the loopback interface.
class SilentPort
{
public:
    explicit SilentPort(quint16 port)
    {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_loopback;
        m_listener = socket(AF_INET6, SOCK_STREAM, 0);
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || listen(m_listener, 0) != 0)
            return;
        // One connection, never accepted, fills the queue of length zero.
        m_filler = socket(AF_INET6, SOCK_STREAM, 0);
        m_ok = m_filler >= 0 && ::connect(m_filler, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~SilentPort()
    {
        for (int fd : {m_filler, m_listener})
            if (fd >= 0)
                close(fd);
    }
    SilentPort(const SilentPort &) = delete;
    SilentPort &operator=(const SilentPort &) = delete;
    bool isListening() const { return m_ok; }

private:
    int m_listener = -1;
    int m_filler = -1;
    bool m_ok = false;
};
