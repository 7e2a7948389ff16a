#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class AtomicFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Downloads one URL into a local file without blocking the window. The body
// goes to a temporary file beside the target, which replaces the target only
// when the whole transfer succeeded: a failed, stalled, oversized or
// rejected download never leaves a half file, and the last good file stays
// as it was. Memory stays bounded by a small read buffer whatever the server
// sends.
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

    bool isBusy() const { return m_reply != nullptr; }

    // Starts the transfer; finished() follows, always exactly once, also
    // when the request cannot start.
    void get();
    // Ends a running transfer as failed.
    void abort();

    static constexpr qint64 readBufferSize = 64 * 1024;

signals:
    void transfer(qint64 received, qint64 total);
    void error(int code, const QString &description);
    void finished(bool ok);

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void fail(int code, const QString &description);
    void stop(int code, const QString &why);

    QString m_url;
    QString m_localFile;
    QString m_proxyServer;
    int m_proxyPort = 80;
    int m_firewallPort = 80;
    int m_timeoutMs = 30000;
    int m_deadlineMs = 30000;
    qint64 m_maximumSize = 1024 * 1024;
    BodyCheck m_bodyCheck;
    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr;
    QTimer *m_deadline = nullptr;
    std::unique_ptr<AtomicFile> m_file;
    QByteArray m_firstLine;
    bool m_firstLineDone = false;
    // Why the client itself ended the transfer, when it did.
    int m_stopCode = 0;
    QString m_stopReason;
};
