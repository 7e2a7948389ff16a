#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

// Downloads one URL into a local file without blocking the window. The body
// goes to a temporary file beside the target, which replaces the target only
// when the whole transfer succeeded: a failed or stalled download never
// leaves a half file, and the last good file stays as it was.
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

    bool isBusy() const { return m_reply != nullptr; }

    // Starts the transfer; finished() follows, always exactly once, also
    // when the request cannot start.
    void get();
    // Ends a running transfer as failed.
    void abort();

signals:
    void transfer(qint64 received, qint64 total);
    void error(int code, const QString &description);
    void finished(bool ok);

private:
    void onReadyRead();
    void onFinished();
    void fail(int code, const QString &description);

    QString m_url;
    QString m_localFile;
    QString m_proxyServer;
    int m_proxyPort = 80;
    int m_firewallPort = 80;
    int m_timeoutMs = 30000;
    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr;
    std::unique_ptr<QSaveFile> m_file;
    bool m_writeFailed = false;
};
