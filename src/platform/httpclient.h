#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class AtomicFile;
class QTimer;

// Downloads one URL into a local file without blocking the window. The body
// goes to a temporary file beside the target, which replaces the target only
// when the whole transfer succeeded: a failed, stalled, oversized or
// rejected download never leaves a half file, and the last good file stays
// as it was. Memory stays bounded by libcurl's small buffers whatever the
// server sends.
//
// The transfer itself is libcurl's, driven from Qt's event loop (its multi
// interface, with a socket notifier per socket and one timer), and one set
// of handles serves the whole program, so connections and TLS sessions stay
// open between the polls. HTTP is a protocol we would otherwise have to keep
// right against every server and proxy there is: Qt 6.4's network access
// manager reports a chunked body cut by a bad chunk header as whole, and a
// client of our own failed HTTPS through a proxy (it checked the proxy's
// name) and hosts whose IPv6 route is broken (it waited 30 s before trying
// IPv4). libcurl gets those right and is what programs of this kind use.
//
// What libcurl leaves to its caller is checked here: a reply whose framing
// headers are malformed, folded or in conflict, whose status is not three
// digits, or whose head never ended is a bad reply, and a body counts as
// whole only when libcurl ended the transfer without error after a 2xx.
//
// libcurl and the TLS, Kerberos and LDAP libraries it links are loaded at the
// first transfer, not at start: most runs never download, and loading them
// would slow every start.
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
    // An empty proxy server means a direct connection; proxies named by the
    // environment are never used.
    QString proxyServer() const { return m_proxyServer; }
    void setProxyServer(const QString &host) { m_proxyServer = host; }
    int proxyPort() const { return m_proxyPort; }
    void setProxyPort(int port) { m_proxyPort = port; }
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
    // Why the newest transfer failed, in a few lower-case words and without
    // the address ("connection refused", "HTTP status 404", "timed out"),
    // for a title or a tool tip; set from error() on, empty again at get().
    QString reason() const { return m_reason; }

    // Starts the transfer; finished() follows, always exactly once, also
    // when the request cannot start.
    void get();
    // Ends a running transfer as failed.
    void abort();

    // The status line, headers and trailers of one reply together; more is
    // no reply of a web server.
    static constexpr qsizetype maximumHeadBytes = 64 * 1024;
    static constexpr int maximumRedirects = 5;

    // The code error() carries: a server's refusal is its HTTP status (three
    // digits, 100 to 999); the client's own failures are below zero, so the
    // two never meet.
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

    // What libcurl is given for the proxy server and port of the settings:
    // an IPv6 address in brackets, a "host:port" with the port it names;
    // problem says why the text names no proxy (and is shown).
    struct Proxy
    {
        QString address;
        int port = 0;
        QString problem;
    };
    static Proxy proxyFor(const QString &server, int port);
    // Why a libcurl of this version number (0xXXYYZZ) cannot serve, or an
    // empty text when it can.
    static QString versionProblem(unsigned int libcurlVersion);

    // For tests only; the program never calls these. Certificates of the
    // authorities in this PEM file are trusted besides the system's.
    static void setExtraCertificateAuthorities(const QString &pemFile);
    // Host names answered without asking the resolver, as "name:port:address[,address...]"
    // (an IPv6 address in brackets), tried in the order given.
    static void setFixedAddresses(const QStringList &entries);
    // The libcurl file to load in place of the system's (an empty name: the
    // system's); takes effect when no transfer has loaded one yet.
    static void setLibraryFile(const QString &file);

signals:
    void transfer(qint64 received, qint64 total);
    void error(int code, const QString &description);
    void finished(bool ok);

private:
    friend class CurlSession;

    // libcurl's callbacks, each on the event loop's thread; a false return
    // ends the transfer (fail() has said why).
    bool header(const char *data, size_t size);
    bool body(const char *data, size_t size);
    // libcurl ended the transfer with this result.
    void done(int result, const QString &libcurlText);
    void reportProgress();

    void complete();
    // A short reason left empty is the one the code gives.
    void fail(int code, const QString &why, const QString &reason = QString());
    void stop(int code, const QString &why);
    void release();
    void end(int code, const QString &problem, const QString &reason = QString());
    QString shown() const;

    QString m_url;
    QString m_localFile;
    QString m_proxyServer;
    int m_proxyPort = 80;
    int m_timeoutMs = 30000;
    int m_deadlineMs = 30000;
    qint64 m_maximumSize = 1024 * 1024;
    BodyCheck m_bodyCheck;
    SizeCheck m_sizeCheck;
    bool m_busy = false;
    void *m_easy = nullptr;
    void *m_headers = nullptr; // the request's header lines
    void *m_fixed = nullptr;   // the fixed addresses handed to libcurl
    QByteArray m_errorBuffer;
    QTimer *m_idle = nullptr;
    QTimer *m_deadline = nullptr;
    std::unique_ptr<AtomicFile> m_file;
    // Set by a callback that ended the transfer: why.
    int m_failCode = 0;
    QString m_failText;
    QString m_failReason;
    QString m_reason;
    // The reply being read: its status, whether its head has ended, and
    // what its framing headers said.
    int m_status = 0;
    bool m_headEnded = false;
    qsizetype m_headBytes = 0;
    qint64 m_length = -1;
    int m_encodings = 0;
    QByteArray m_location;
    qint64 m_reported = -1;
    QByteArray m_firstLine;
    bool m_firstLineDone = false;
};
