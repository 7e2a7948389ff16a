#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class AtomicFile;
class QAbstractSocket;

class QTimer;

// Downloads one URL into a local file without blocking the window. The body
// goes to a temporary file beside the target, which replaces the target only
// when the whole transfer succeeded: a failed, stalled, oversized or
// rejected download never leaves a half file, and the last good file stays
// as it was. Memory stays bounded by a small read buffer whatever the server
// sends.
//
// A small HTTP/1.1 client of its own, one request per connection, rather
// than QNetworkAccessManager: on Qt 6.4 that reports a chunked body cut by a
// malformed chunk header as a success, so a prefix of the file replaced the
// whole, and it keeps reading an abandoned reply (an endless header line) on
// its network thread long after the transfer was given up. Here a body is
// complete only when it ended as its framing says (Content-Length reached,
// the last chunk and its trailer received, or, with neither, the server
// closing the connection), and a transfer that ends closes its socket at once.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    QString localFile() const { return m_localFile; }
    void setLocalFile(const QString &path) { m_localFile = path; }
    // An empty proxy server means a direct connection.
    QString proxyServer() const { return m_proxyServer; }
    void setProxyServer(const QString &host) { m_proxyServer = host; }
    int proxyPort() const { return m_proxyPort; }
    void setProxyPort(int port) { m_proxyPort = port; }
    int firewallPort() const { return m_firewallPort; }
    void setFirewallPort(int port) { m_firewallPort = port; }
    // A transfer that receives nothing for this long ends as failed.
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // A transfer still running this long after it started ends as failed,
    // however steadily bytes trickle in.
    int deadlineMs() const { return m_deadlineMs; }
    void setDeadlineMs(int ms) { m_deadlineMs = ms; }
    // A body larger than this ends the transfer as failed as soon as it is
    // announced or passed.
    qint64 maximumSize() const { return m_maximumSize; }
    void setMaximumSize(qint64 bytes) { m_maximumSize = bytes; }
    // When set, a body whose first line (up to the first CR or LF, at most
    // 64 KiB) it refuses counts as a failed transfer.
    using BodyCheck = std::function<bool(const QByteArray &firstLine)>;
    void setBodyCheck(BodyCheck check) { m_bodyCheck = std::move(check); }
    // When set, a whole body whose size it refuses counts as a failed
    // transfer; it returns why, or an empty text to accept.
    using SizeCheck = std::function<QString(qint64 size)>;
    void setSizeCheck(SizeCheck check) { m_sizeCheck = std::move(check); }

    bool isBusy() const { return m_busy; }

    // Starts the transfer; finished() follows, always exactly once, also
    // when the request cannot start.
    void get();
    // Ends a running transfer as failed.
    void abort();

    static constexpr qint64 readBufferSize = 64 * 1024;
    // The status line and headers together; more is no reply of a web server.
    static constexpr qsizetype maximumHeadBytes = 64 * 1024;
    static constexpr int maximumRedirects = 5;

    enum Code {
        BadAddress = -1,
        FileFailed = -2,
        Rejected = -3,
        TooLarge = -4,
        BadFraming = -5,
        TimedOut = -6,
        ConnectionFailed = -7,
        Cancelled = -8,
    };

signals:
    void transfer(qint64 received, qint64 total);
    void error(int code, const QString &description);
    void finished(bool ok);

private:
    enum class Phase { Tunnel, Head, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailer };

    void connectTo(const QUrl &url);
    void sendRequest();
    void onReadyRead();
    void onDisconnected();
    // Each returns false once the transfer has ended.
    bool consume(const char *data, qint64 size);
    bool headEnded();
    bool body(const char *data, qint64 size);
    void complete();
    void stop(int code, const QString &why);
    void closeSocket();
    void end(int code, const QString &problem);

    QString m_url;
    QString m_localFile;
    QString m_proxyServer;
    int m_proxyPort = 80;
    int m_firewallPort = 80;
    int m_timeoutMs = 30000;
    int m_deadlineMs = 30000;
    qint64 m_maximumSize = 1024 * 1024;
    BodyCheck m_bodyCheck;
    SizeCheck m_sizeCheck;
    bool m_busy = false;
    QAbstractSocket *m_socket = nullptr;
    QTimer *m_idle = nullptr;
    QTimer *m_deadline = nullptr;
    std::unique_ptr<AtomicFile> m_file;
    QUrl m_current;
    int m_redirects = 0;
    Phase m_phase = Phase::Head;
    QByteArray m_line;
    QList<QByteArray> m_head;
    qsizetype m_headBytes = 0;
    int m_status = 0;
    qint64 m_length = -1;
    qint64 m_chunkLeft = 0;
    QByteArray m_firstLine;
    bool m_firstLineDone = false;
};
