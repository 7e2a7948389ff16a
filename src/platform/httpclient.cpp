#include "platform/httpclient.h"

#include "platform/atomicfile.h"

#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <cctype>
#include <cstring>

namespace {
constexpr qsizetype firstLineLimit = 64 * 1024;
// A chunk-size line is a few hex digits and perhaps an extension.
constexpr qsizetype chunkLineLimit = 4096;

// Takes bytes up to and including the next LF into line. True when the line
// is complete (its CR and LF removed); data and size move past what was taken.
bool takeLine(const char *&data, qint64 &size, QByteArray &line)
{
    const char *lf = static_cast<const char *>(memchr(data, '\n', size_t(size)));
    const qint64 n = lf ? lf - data + 1 : size;
    line.append(data, n);
    data += n;
    size -= n;
    if (!lf)
        return false;
    line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

QByteArray headerValue(const QList<QByteArray> &head, const QByteArray &name, int *count = nullptr)
{
    QByteArray value;
    int found = 0;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const qsizetype colon = head[i].indexOf(':');
        if (colon > 0 && head[i].left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            value = head[i].mid(colon + 1).trimmed();
            ++found;
        }
    }
    if (count)
        *count = found;
    return value;
}

QString shown(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo);
}
} // namespace

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{
}

HttpClient::~HttpClient()
{
    closeSocket();
}

void HttpClient::get()
{
    if (m_busy)
        return;
    m_busy = true;
    QString text = m_url.trimmed();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        // Reported after the caller's get() returns, as every other outcome is.
        QTimer::singleShot(0, this, [this] { end(BadAddress, QStringLiteral("Not an http or https address: %1").arg(m_url)); });
        return;
    }

    m_file = std::make_unique<AtomicFile>(m_localFile);
    m_firstLine.clear();
    m_firstLineDone = false;
    m_redirects = 0;
    if (!m_file->open()) {
        const QString why = m_file->errorString();
        QTimer::singleShot(0, this, [this, why] { end(FileFailed, why); });
        return;
    }

    if (!m_deadline) {
        m_deadline = new QTimer(this);
        m_deadline->setSingleShot(true);
        connect(m_deadline, &QTimer::timeout, this, [this] {
            stop(TimedOut, QStringLiteral("Not finished within %1 s: %2").arg(m_deadlineMs / 1000.0).arg(m_url));
        });
        m_idle = new QTimer(this);
        m_idle->setSingleShot(true);
        connect(m_idle, &QTimer::timeout, this,
                [this] { stop(TimedOut, QStringLiteral("Timed out or cancelled: %1").arg(shown(m_current))); });
    }
    m_deadline->start(m_deadlineMs);
    connectTo(url);
}

void HttpClient::connectTo(const QUrl &url)
{
    m_current = url;
    m_phase = Phase::Head;
    m_line.clear();
    m_head.clear();
    m_headBytes = 0;
    m_status = 0;
    m_length = -1;
    m_chunkLeft = 0;

    const bool secure = url.scheme() == QLatin1String("https");
    const bool viaProxy = !m_proxyServer.trimmed().isEmpty();
    QSslSocket *ssl = secure ? new QSslSocket(this) : nullptr;
    m_socket = ssl ? static_cast<QAbstractSocket *>(ssl) : new QTcpSocket(this);
    m_socket->setProxy(QNetworkProxy::NoProxy);
    // The socket stops reading from the system while this much waits for
    // us, so a fast huge body cannot pile up in memory.
    m_socket->setReadBufferSize(readBufferSize);
    connect(m_socket, &QAbstractSocket::readyRead, this, &HttpClient::onReadyRead);
    connect(m_socket, &QAbstractSocket::disconnected, this, &HttpClient::onDisconnected);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // The server closing the connection ends a body framed by the close.
        if (e == QAbstractSocket::RemoteHostClosedError)
            return;
        stop(ConnectionFailed, QStringLiteral("%1: %2").arg(m_socket->errorString(), shown(m_current)));
    });
    if (ssl)
        connect(ssl, &QSslSocket::encrypted, this, &HttpClient::sendRequest);

    const quint16 port = quint16(url.port(secure ? 443 : 80));
    m_idle->start(m_timeoutMs);
    if (viaProxy) {
        // A secure address goes through the proxy in a tunnel; a plain one
        // is asked of the proxy by its whole address.
        connect(m_socket, &QAbstractSocket::connected, this, [this, secure] {
            if (!secure) {
                sendRequest();
                return;
            }
            m_phase = Phase::Tunnel;
            const QByteArray target = QUrl::toAce(m_current.host()) + ':'
                + QByteArray::number(m_current.port(443));
            m_socket->write("CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n\r\n");
        });
        m_socket->connectToHost(m_proxyServer.trimmed(), quint16(m_proxyPort));
    } else if (ssl) {
        ssl->connectToHostEncrypted(url.host(), port);
    } else {
        connect(m_socket, &QAbstractSocket::connected, this, &HttpClient::sendRequest);
        m_socket->connectToHost(url.host(), port);
    }
}

void HttpClient::sendRequest()
{
    const QUrl &url = m_current;
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    const bool plainViaProxy = !m_proxyServer.trimmed().isEmpty() && url.scheme() == QLatin1String("http");
    if (plainViaProxy)
        target = url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment | QUrl::RemoveQuery | QUrl::RemovePath)
            + target;
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + url.authority(QUrl::RemoveUserInfo | QUrl::FullyEncoded).toLatin1()
        + "\r\nUser-Agent: Skyglass\r\nAccept: */*\r\n"
          // The station rewrites the file every few seconds: never a cached copy.
          "Cache-Control: no-cache\r\nPragma: no-cache\r\nConnection: close\r\n";
    if (!url.userName().isEmpty())
        request += "Authorization: Basic "
            + (url.userName(QUrl::FullyDecoded) + QLatin1Char(':') + url.password(QUrl::FullyDecoded)).toUtf8().toBase64()
            + "\r\n";
    m_socket->write(request + "\r\n");
}

void HttpClient::onReadyRead()
{
    char buffer[16384];
    while (m_socket && m_socket->bytesAvailable() > 0) {
        const qint64 n = m_socket->read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        m_idle->start(m_timeoutMs);
        if (!consume(buffer, n))
            return;
    }
}

bool HttpClient::consume(const char *data, qint64 size)
{
    while (size > 0) {
        switch (m_phase) {
        case Phase::Tunnel:
        case Phase::Head: {
            const qsizetype before = m_line.size();
            const bool whole = takeLine(data, size, m_line);
            m_headBytes += m_line.size() - before + (whole ? 1 : 0);
            if (m_headBytes > maximumHeadBytes) {
                stop(BadFraming, QStringLiteral("The reply's header is longer than %1 KiB: %2")
                                     .arg(maximumHeadBytes / 1024)
                                     .arg(shown(m_current)));
                return false;
            }
            if (!whole)
                break;
            if (!m_line.isEmpty() || m_head.isEmpty()) {
                // Blank lines before the status line are tolerated.
                if (!m_line.isEmpty())
                    m_head.append(m_line);
                m_line.clear();
                break;
            }
            m_line.clear();
            if (!headEnded())
                return false;
            break;
        }
        case Phase::Body:
            if (m_length >= 0) {
                const qint64 n = qMin(size, m_length - m_file->written());
                if (!body(data, n))
                    return false;
                data += n;
                size -= n;
                if (m_file->written() == m_length) {
                    complete();
                    return false;
                }
            } else {
                if (!body(data, size))
                    return false;
                size = 0;
            }
            break;
        case Phase::ChunkSize:
        case Phase::ChunkDataEnd:
        case Phase::Trailer: {
            const qsizetype before = m_line.size();
            const bool whole = takeLine(data, size, m_line);
            // Trailer lines count against the header bound: they are headers.
            if (m_phase == Phase::Trailer)
                m_headBytes += m_line.size() - before + (whole ? 1 : 0);
            if (m_headBytes > maximumHeadBytes) {
                stop(BadFraming, QStringLiteral("The reply's header is longer than %1 KiB: %2")
                                     .arg(maximumHeadBytes / 1024)
                                     .arg(shown(m_current)));
                return false;
            }
            if (m_line.size() > chunkLineLimit) {
                stop(BadFraming, QStringLiteral("A chunk header of the reply is malformed: %1").arg(shown(m_current)));
                return false;
            }
            if (!whole)
                break;
            const QByteArray line = m_line;
            m_line.clear();
            if (m_phase == Phase::ChunkDataEnd) {
                if (!line.isEmpty()) {
                    stop(BadFraming, QStringLiteral("A chunk of the reply is longer than its header says: %1")
                                         .arg(shown(m_current)));
                    return false;
                }
                m_phase = Phase::ChunkSize;
            } else if (m_phase == Phase::Trailer) {
                if (line.isEmpty()) {
                    complete();
                    return false;
                }
            } else {
                // A chunk extension after ";" is ignored.
                const qsizetype semicolon = line.indexOf(';');
                const QByteArray digits = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
                bool ok = !digits.isEmpty() && digits.size() <= 15;
                for (const char c : digits)
                    ok = ok && std::isxdigit(uchar(c));
                const qint64 n = ok ? digits.toLongLong(&ok, 16) : -1;
                if (!ok) {
                    stop(BadFraming, QStringLiteral("A chunk header of the reply is malformed: %1").arg(shown(m_current)));
                    return false;
                }
                if (m_file->written() + n > m_maximumSize) {
                    stop(TooLarge, QStringLiteral("The body is larger than the %1 bytes allowed: %2")
                                       .arg(m_maximumSize)
                                       .arg(m_url));
                    return false;
                }
                m_chunkLeft = n;
                m_phase = n == 0 ? Phase::Trailer : Phase::ChunkData;
            }
            break;
        }
        case Phase::ChunkData: {
            const qint64 n = qMin(size, m_chunkLeft);
            if (!body(data, n))
                return false;
            data += n;
            size -= n;
            m_chunkLeft -= n;
            if (m_chunkLeft == 0)
                m_phase = Phase::ChunkDataEnd;
            break;
        }
        }
    }
    return true;
}

bool HttpClient::headEnded()
{
    const QByteArray status = m_head.value(0);
    const QList<QByteArray> parts = status.split(' ');
    bool ok = status.startsWith("HTTP/1.") && parts.size() >= 2 && parts[1].size() == 3;
    const int code = ok ? parts[1].toInt(&ok) : 0;
    if (!ok) {
        stop(BadFraming, QStringLiteral("Not an HTTP reply: %1").arg(shown(m_current)));
        return false;
    }
    if (m_phase == Phase::Tunnel) {
        if (code < 200 || code > 299) {
            stop(code, QStringLiteral("The proxy refused the tunnel with HTTP status %1 for %2").arg(code).arg(shown(m_current)));
            return false;
        }
        m_head.clear();
        m_headBytes = 0;
        m_phase = Phase::Head;
        static_cast<QSslSocket *>(m_socket)->startClientEncryption();
        return true;
    }
    if (code >= 100 && code < 200) {
        // An interim reply; the real one follows.
        m_head.clear();
        return true;
    }
    m_status = code;
    if (code >= 300 && code < 400 && code != 304) {
        const QByteArray location = headerValue(m_head, "location");
        const QUrl next = m_current.resolved(QUrl::fromEncoded(location));
        const bool lessSafe = m_current.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https");
        if (!location.isEmpty() && m_redirects < maximumRedirects && next.isValid() && !lessSafe
            && (next.scheme() == QLatin1String("http") || next.scheme() == QLatin1String("https"))) {
            ++m_redirects;
            closeSocket();
            connectTo(next);
            return false;
        }
    }
    if (code < 200 || code > 299) {
        stop(code, QStringLiteral("HTTP status %1 for %2").arg(code).arg(shown(m_current)));
        return false;
    }
    if (code == 204) {
        complete();
        return false;
    }
    if (headerValue(m_head, "transfer-encoding").toLower().contains("chunked")) {
        m_phase = Phase::ChunkSize;
        return true;
    }
    int lengths = 0;
    const QByteArray length = headerValue(m_head, "content-length", &lengths);
    if (lengths > 0) {
        bool valid = lengths == 1 && !length.isEmpty();
        for (const char c : length)
            valid = valid && std::isdigit(uchar(c));
        m_length = valid ? length.toLongLong(&valid) : -1;
        if (!valid) {
            stop(BadFraming, QStringLiteral("The reply's Content-Length is malformed: %1").arg(shown(m_current)));
            return false;
        }
        if (m_length > m_maximumSize) {
            stop(TooLarge, QStringLiteral("The body of %1 bytes is larger than the %2 bytes allowed: %3")
                               .arg(m_length)
                               .arg(m_maximumSize)
                               .arg(m_url));
            return false;
        }
        if (m_length == 0) {
            complete();
            return false;
        }
    }
    m_phase = Phase::Body;
    return true;
}

bool HttpClient::body(const char *data, qint64 size)
{
    if (size <= 0)
        return true;
    if (m_file->written() + size > m_maximumSize) {
        stop(TooLarge, QStringLiteral("The body is larger than the %1 bytes allowed: %2").arg(m_maximumSize).arg(m_url));
        return false;
    }
    if (!m_firstLineDone) {
        const QByteArray chunk = QByteArray::fromRawData(data, size);
        qsizetype end = chunk.indexOf('\n');
        const qsizetype cr = chunk.indexOf('\r');
        if (cr >= 0 && (end < 0 || cr < end))
            end = cr;
        m_firstLine += chunk.left(end < 0 ? size : end);
        if (end >= 0 || m_firstLine.size() >= firstLineLimit) {
            m_firstLine.truncate(firstLineLimit);
            m_firstLineDone = true;
        }
    }
    if (!m_file->write(data, size)) {
        stop(FileFailed, m_file->errorString());
        return false;
    }
    emit transfer(m_file->written(), m_length);
    return true;
}

void HttpClient::onDisconnected()
{
    QAbstractSocket *socket = m_socket;
    if (!socket)
        return;
    // What the system still holds is read first: it may complete the body,
    // and the owner may start the next transfer from finished().
    onReadyRead();
    if (m_socket != socket)
        return;
    if (m_phase == Phase::Body && m_length < 0) {
        complete();
        return;
    }
    if (m_phase == Phase::Head || m_phase == Phase::Tunnel)
        stop(BadFraming, QStringLiteral("The connection closed before a whole reply came: %1").arg(shown(m_current)));
    else
        stop(BadFraming, QStringLiteral("The connection closed before the whole body came (%1 bytes): %2")
                             .arg(m_file->written())
                             .arg(shown(m_current)));
}

void HttpClient::complete()
{
    closeSocket();
    if (m_bodyCheck && !m_bodyCheck(m_firstLine)) {
        end(Rejected, QStringLiteral("The reply (HTTP status %1, %2 bytes) is not what was asked for: %3")
                          .arg(m_status)
                          .arg(m_file->written())
                          .arg(shown(m_current)));
        return;
    }
    if (m_sizeCheck) {
        const QString why = m_sizeCheck(m_file->written());
        if (!why.isEmpty()) {
            end(Rejected, QStringLiteral("%1: %2").arg(why, shown(m_current)));
            return;
        }
    }
    if (!m_file->commit()) {
        end(FileFailed, m_file->errorString());
        return;
    }
    end(0, QString());
}

void HttpClient::abort()
{
    stop(Cancelled, QStringLiteral("Timed out or cancelled: %1").arg(m_url));
}

void HttpClient::stop(int code, const QString &why)
{
    if (!m_busy)
        return;
    end(code, why);
}

void HttpClient::closeSocket()
{
    if (m_idle)
        m_idle->stop();
    if (!m_socket)
        return;
    QAbstractSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    // abort(), not a polite close: nothing more is read or waited for.
    socket->abort();
    socket->deleteLater();
}

void HttpClient::end(int code, const QString &problem)
{
    if (m_deadline)
        m_deadline->stop();
    closeSocket();
    m_busy = false;
    // A failed transfer leaves the old file as it was.
    m_file.reset();
    if (!problem.isEmpty()) {
        emit error(code, problem);
        emit finished(false);
        return;
    }
    emit finished(true);
}
