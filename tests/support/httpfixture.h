#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <limits>
#include <utility>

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
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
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
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    Mode mode = Mode::Reply;
    int status = 200;
    QByteArray body;
    QByteArray raw;
    qint64 streamSize = 0;
    bool chunked = false;
    int trickleMs = 100;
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
            s->disconnectFromHost();
            return;
        case Mode::Reply: {
            const auto [code, bytes] = replies.value(path, {status, body});
            s->write("HTTP/1.1 " + QByteArray::number(code) + " X\r\nContent-Length: "
                     + QByteArray::number(bytes.size()) + "\r\nConnection: close\r\n\r\n" + bytes);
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
    QByteArray m_request;
    qint64 m_left = 0;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> m_held;
};
