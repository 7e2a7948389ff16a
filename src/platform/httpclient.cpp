#include "platform/httpclient.h"

#include "platform/addresstext.h"
#include "platform/atomicfile.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

// Only the declarations: the library itself is loaded at the first transfer.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cctype>
#include <dlfcn.h>
#include <utility>

namespace {
constexpr qsizetype firstLineLimit = 64 * 1024;

QString g_extraAuthorities;
QStringList g_fixedAddresses;

// The library a download loads, as the loader names it, and the package that
// installs it; downloads need no more than the run-time library.
constexpr char defaultLibrary[] = "libcurl.so.4";
constexpr char libraryPackage[] = "libcurl4";
// The oldest libcurl that knows every option set here (CURLOPT_QUICK_EXIT
// came last, in 7.87.0).
constexpr unsigned int oldestVersion = 0x075700;
QString g_libraryFile = QLatin1String(defaultLibrary);
// Why loading failed, once it has, at length and in a few words: a run tries
// once.
QString g_loadFailure;
QString g_loadReason;

QString versionText(unsigned int version)
{
    return QStringLiteral("%1.%2.%3").arg(version >> 16).arg((version >> 8) & 0xff).arg(version & 0xff);
}

// The functions of libcurl we call, looked up in the loaded library.
#define SKYGLASS_CURL_FUNCTIONS(F)                                                                            \
    F(global_init) F(easy_init) F(easy_setopt) F(easy_getinfo) F(easy_cleanup) F(easy_strerror) F(multi_init) \
        F(multi_setopt) F(multi_add_handle) F(multi_remove_handle) F(multi_socket_action) F(multi_info_read)  \
            F(multi_assign) F(multi_cleanup) F(share_init) F(share_setopt) F(share_cleanup) F(slist_append)   \
                F(slist_free_all) F(version_info)

struct CurlApi
{
#define SKYGLASS_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    SKYGLASS_CURL_FUNCTIONS(SKYGLASS_MEMBER)
#undef SKYGLASS_MEMBER
};

bool isToken(const QByteArray &name, const char *wanted)
{
    return name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
}

// What a failure of this kind is called in a title or tool tip, where the
// longer text of error() has no room.
QString shortReason(int code)
{
    if (code >= 100)
        return QStringLiteral("HTTP status %1").arg(code);
    switch (code) {
    case HttpClient::BadAddress:
        return QStringLiteral("bad address");
    case HttpClient::FileFailed:
        return QStringLiteral("file not written");
    case HttpClient::Rejected:
        return QStringLiteral("unexpected content");
    case HttpClient::TooLarge:
        return QStringLiteral("file too large");
    case HttpClient::BadFraming:
        return QStringLiteral("bad reply");
    case HttpClient::TimedOut:
        return QStringLiteral("timed out");
    case HttpClient::Cancelled:
        return QStringLiteral("cancelled");
    default:
        return QStringLiteral("connection failed");
    }
}
} // namespace

// The program's one set of libcurl handles: a multi handle whose connection
// cache keeps connections open between transfers, and a share handle that
// keeps TLS sessions and resolved names. Driven by socket notifiers and one
// timer on the thread of the event loop, so no callback ever runs elsewhere.
class CurlSession : public QObject
{
public:
    // The session, made and libcurl loaded at the first call; nullptr when
    // libcurl cannot be loaded (why says so).
    static CurlSession *instance(QString *why, QString *reason)
    {
        if (!s_session && g_loadFailure.isEmpty()) {
            auto *made = new CurlSession;
            if (made->load(&g_loadFailure))
                s_session = made;
            else
                delete made;
        }
        if (!s_session && why)
            *why = g_loadFailure;
        if (!s_session && reason)
            *reason = g_loadReason;
        return s_session;
    }
    // The session if one was made and still lives.
    static CurlSession *existing() { return s_session; }

    CurlApi api;

    void add(HttpClient *client, CURL *easy)
    {
        m_clients.append(client);
        api.multi_add_handle(m_multi, easy);
    }
    void remove(HttpClient *client, CURL *easy)
    {
        m_clients.removeAll(client);
        api.multi_remove_handle(m_multi, easy);
    }
    CURLSH *share() const { return m_share; }

    // A transfer's callbacks: a short count ends it.
    static size_t onHeader(char *data, size_t size, size_t count, void *client)
    {
        return static_cast<HttpClient *>(client)->header(data, size * count) ? size * count : 0;
    }
    static size_t onBody(char *data, size_t size, size_t count, void *client)
    {
        return static_cast<HttpClient *>(client)->body(data, size * count) ? size * count : 0;
    }

private:
    struct Watch
    {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
    };

    CurlSession()
        : QObject(QCoreApplication::instance())
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { action(CURL_SOCKET_TIMEOUT, 0); });
    }

    ~CurlSession() override
    {
        if (m_multi)
            api.multi_cleanup(m_multi);
        if (m_share)
            api.share_cleanup(m_share);
    }

    bool load(QString *why)
    {
        // The loader's own words say what is wrong (no such file, a wrong
        // architecture, a library it needs missing); a library left loaded
        // after a failure costs nothing, so it is never closed.
        const QByteArray file = g_libraryFile.toLocal8Bit();
        void *library = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            g_loadReason = QStringLiteral("libcurl missing");
            *why = QStringLiteral("Downloads need %1 (Debian package %2), which cannot be loaded: %3")
                       .arg(g_libraryFile, QLatin1String(libraryPackage), QString::fromLocal8Bit(dlerror()));
            return false;
        }
#define SKYGLASS_RESOLVE(name)                                                                                       \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(library, "curl_" #name));                                  \
    if (!api.name) {                                                                                                 \
        g_loadReason = QStringLiteral("libcurl too old");                                                            \
        *why = QStringLiteral("%1 lacks curl_%2: downloads need libcurl %3 or later (Debian package %4)")            \
                   .arg(g_libraryFile, QLatin1String(#name), versionText(oldestVersion), QLatin1String(libraryPackage)); \
        return false;                                                                                                \
    }
        SKYGLASS_CURL_FUNCTIONS(SKYGLASS_RESOLVE)
#undef SKYGLASS_RESOLVE
        const curl_version_info_data *info = api.version_info(CURLVERSION_NOW);
        *why = HttpClient::versionProblem(info ? info->version_num : 0);
        if (!why->isEmpty()) {
            g_loadReason = QStringLiteral("libcurl too old");
            return false;
        }
        const QString notSetUp =
            QStringLiteral("%1 (Debian package %2) cannot be set up").arg(g_libraryFile, QLatin1String(libraryPackage));
        g_loadReason = QStringLiteral("libcurl failed");
        if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            *why = notSetUp;
            return false;
        }
        m_multi = api.multi_init();
        m_share = api.share_init();
        if (!m_multi || !m_share) {
            *why = notSetUp;
            return false;
        }
        // Without its callbacks the multi handle is never driven.
        if (api.share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) != CURLSHE_OK
            || api.share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) != CURLSHE_OK
            || api.multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlSession::onSocket) != CURLM_OK
            || api.multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this) != CURLM_OK
            || api.multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlSession::onTimer) != CURLM_OK
            || api.multi_setopt(m_multi, CURLMOPT_TIMERDATA, this) != CURLM_OK) {
            *why = notSetUp;
            return false;
        }
        return true;
    }

    static int onSocket(CURL *, curl_socket_t socket, int what, void *self, void *watched)
    {
        auto *session = static_cast<CurlSession *>(self);
        auto *watch = static_cast<Watch *>(watched);
        if (what == CURL_POLL_REMOVE) {
            if (watch) {
                session->forget(watch);
                session->api.multi_assign(session->m_multi, socket, nullptr);
            }
            return 0;
        }
        if (!watch) {
            watch = new Watch;
            session->api.multi_assign(session->m_multi, socket, watch);
        }
        const auto notifier = [session, socket](QSocketNotifier *&n, QSocketNotifier::Type type, int mask, bool on) {
            if (!on) {
                if (n)
                    n->setEnabled(false);
                return;
            }
            if (!n) {
                n = new QSocketNotifier(qintptr(socket), type, session);
                connect(n, &QSocketNotifier::activated, session, [session, socket, mask] { session->action(socket, mask); });
            }
            n->setEnabled(true);
        };
        notifier(watch->read, QSocketNotifier::Read, CURL_CSELECT_IN, what == CURL_POLL_IN || what == CURL_POLL_INOUT);
        notifier(watch->write, QSocketNotifier::Write, CURL_CSELECT_OUT, what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
        return 0;
    }

    // Called inside libcurl: the notifiers go after it has returned.
    void forget(Watch *watch)
    {
        for (QSocketNotifier *n : {watch->read, watch->write}) {
            if (n) {
                n->setEnabled(false);
                n->deleteLater();
            }
        }
        delete watch;
    }

    static int onTimer(CURLM *, long ms, void *self)
    {
        auto *session = static_cast<CurlSession *>(self);
        // libcurl may not be called back from inside its callback: a zero
        // time-out runs from the event loop too.
        if (ms < 0)
            session->m_timer.stop();
        else
            session->m_timer.start(int(qMin<long>(ms, 24L * 3600 * 1000)));
        return 0;
    }

    void action(curl_socket_t socket, int mask)
    {
        int running = 0;
        api.multi_socket_action(m_multi, socket, mask, &running);
        // Whatever ended is handed to its client, which may start a new
        // transfer or be deleted in the slots it signals.
        while (true) {
            int left = 0;
            CURLMsg *message = api.multi_info_read(m_multi, &left);
            if (!message)
                break;
            if (message->msg != CURLMSG_DONE)
                continue;
            CURL *easy = message->easy_handle;
            const CURLcode result = message->data.result;
            HttpClient *client = nullptr;
            api.easy_getinfo(easy, CURLINFO_PRIVATE, &client);
            if (client && m_clients.contains(client))
                client->done(result, QString::fromUtf8(api.easy_strerror(result)));
        }
        const QList<QPointer<HttpClient>> clients(m_clients.cbegin(), m_clients.cend());
        for (const QPointer<HttpClient> &client : clients)
            if (client && m_clients.contains(client.data()))
                client->reportProgress();
    }

    CURLM *m_multi = nullptr;
    CURLSH *m_share = nullptr;
    QTimer m_timer;
    QList<HttpClient *> m_clients;
    static inline QPointer<CurlSession> s_session;
};

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{
}

HttpClient::~HttpClient()
{
    release();
}

void HttpClient::setExtraCertificateAuthorities(const QString &pemFile)
{
    g_extraAuthorities = pemFile;
}

void HttpClient::setFixedAddresses(const QStringList &entries)
{
    g_fixedAddresses = entries;
}

void HttpClient::setLibraryFile(const QString &file)
{
    g_libraryFile = file.isEmpty() ? QLatin1String(defaultLibrary) : file;
    g_loadFailure.clear();
    g_loadReason.clear();
}

HttpClient::Proxy HttpClient::proxyFor(const QString &server, int port)
{
    Proxy proxy{server.trimmed(), port, QString()};
    const QString text = proxy.address;
    // A proxy written as an address, or with its IPv6 address in brackets,
    // is libcurl's to read.
    if (text.isEmpty() || text.contains(QLatin1String("://")))
        return proxy;
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    const QString user = text.left(at + 1);
    const QString host = text.mid(at + 1);
    if (host.startsWith(QLatin1Char('[')))
        return proxy;
    const qsizetype colons = host.count(QLatin1Char(':'));
    if (colons == 0)
        return proxy;
    // libcurl reads "host:port" alone; only a bare IPv6 address needs the
    // brackets that tell its colons from a port's.
    if (colons > 1 && QHostAddress(host).protocol() == QAbstractSocket::IPv6Protocol) {
        proxy.address = user + QLatin1Char('[') + host + QLatin1Char(']');
        return proxy;
    }
    const qsizetype colon = host.indexOf(QLatin1Char(':'));
    const QString portText = host.mid(colon + 1);
    bool ok = colons == 1 && colon > 0 && !portText.isEmpty() && portText.size() <= 5;
    for (const QChar c : portText)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const int typedPort = ok ? portText.toInt() : 0;
    if (typedPort < 1 || typedPort > 65535) {
        proxy.problem = QStringLiteral("The proxy server \"%1\" is no host name or address with a port from 1 to 65535: "
                                       "give the host alone there and its port in \"Proxy or server port (80 is default)\"")
                            .arg(addressForDisplay(text));
        return proxy;
    }
    proxy.address = user + host.left(colon);
    proxy.port = typedPort;
    return proxy;
}

QString HttpClient::versionProblem(unsigned int libcurlVersion)
{
    if (libcurlVersion >= oldestVersion)
        return QString();
    return QStringLiteral("%1 is libcurl %2, too old: downloads need libcurl %3 or later (Debian package %4)")
        .arg(g_libraryFile, versionText(libcurlVersion), versionText(oldestVersion), QLatin1String(libraryPackage));
}

QString HttpClient::shown() const
{
    return addressForDisplay(m_url.trimmed());
}

void HttpClient::get()
{
    if (m_busy)
        return;
    m_busy = true;
    m_reason.clear();
    QString text = m_url.trimmed();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::StrictMode);
    const bool secure = url.scheme() == QLatin1String("https");
    // Reported after the caller's get() returns, as every other outcome is.
    const auto failLater = [this](int code, const QString &why, const QString &reason = QString()) {
        QTimer::singleShot(0, this, [this, code, why, reason] { end(code, why, reason); });
    };
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != QLatin1String("http") && !secure)) {
        failLater(BadAddress, QStringLiteral("Not an http or https address: %1").arg(shown()));
        return;
    }
    QString why;
    QString reason;
    CurlSession *session = CurlSession::instance(&why, &reason);
    if (!session) {
        failLater(ConnectionFailed, QStringLiteral("%1: %2").arg(why, shown()), reason);
        return;
    }

    m_file = std::make_unique<AtomicFile>(m_localFile);
    m_firstLine.clear();
    m_firstLineDone = false;
    m_failCode = 0;
    m_failText.clear();
    m_failReason.clear();
    m_status = 0;
    m_headEnded = false;
    m_headBytes = 0;
    m_length = -1;
    m_encodings = 0;
    m_reported = -1;
    if (!m_file->open()) {
        failLater(FileFailed, m_file->errorString());
        return;
    }

    const CurlApi &api = session->api;
    CURL *easy = api.easy_init();
    if (!easy) {
        failLater(ConnectionFailed, QStringLiteral("libcurl cannot start a transfer: %1").arg(shown()));
        return;
    }
    m_easy = easy;
    // An option this libcurl refuses would leave one of our rules unkept
    // (the protocols allowed, the redirects, the proxy, a lookup never
    // waited for): the transfer fails rather than run without it.
    const char *refused = nullptr;
    CURLcode refusal = CURLE_OK;
#define SKYGLASS_SET(option, value)                                   \
    do {                                                              \
        if (!refused) {                                               \
            refusal = CURLcode(api.easy_setopt(easy, option, value)); \
            if (refusal != CURLE_OK)                                  \
                refused = #option;                                    \
        }                                                             \
    } while (false)
    m_errorBuffer.fill('\0', CURL_ERROR_SIZE + 1);
    SKYGLASS_SET(CURLOPT_PRIVATE, this);
    SKYGLASS_SET(CURLOPT_ERRORBUFFER, m_errorBuffer.data());
    SKYGLASS_SET(CURLOPT_URL, url.toEncoded().constData());
    SKYGLASS_SET(CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure address is never followed to a plain one.
    SKYGLASS_SET(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    SKYGLASS_SET(CURLOPT_FOLLOWLOCATION, 1L);
    SKYGLASS_SET(CURLOPT_MAXREDIRS, long(maximumRedirects));
    // The station and its proxies speak HTTP/1.1; the checks of the reply's
    // framing here are of that protocol.
    SKYGLASS_SET(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    SKYGLASS_SET(CURLOPT_NOSIGNAL, 1L);
    // A transfer given up while its host name is still being looked up
    // would otherwise wait, in the window's thread, for libcurl's resolver
    // thread to finish: with a name server that never answers (a dead
    // router, a captive network) that is 10 s and more of a frozen window
    // at every poll. So the lookup is left to end on its own; its thread
    // then frees what it holds itself, and the next transfer starts a
    // lookup of its own.
    SKYGLASS_SET(CURLOPT_QUICK_EXIT, 1L);
    SKYGLASS_SET(CURLOPT_SHARE, session->share());
    SKYGLASS_SET(CURLOPT_USERAGENT, "Skyglass");
    // The station rewrites the file every few seconds: never a cached copy.
    auto *headers = api.slist_append(nullptr, "Cache-Control: no-cache");
    headers = api.slist_append(headers, "Pragma: no-cache");
    m_headers = headers;
    SKYGLASS_SET(CURLOPT_HTTPHEADER, headers);
    // The proxy of the settings or none: an empty text also keeps libcurl
    // from taking one from the environment.
    const Proxy proxy = proxyFor(m_proxyServer, m_proxyPort);
    if (!proxy.problem.isEmpty()) {
        failLater(BadAddress, proxy.problem, QStringLiteral("bad proxy"));
        return;
    }
    const QByteArray proxyAddress = proxy.address.toUtf8();
    SKYGLASS_SET(CURLOPT_PROXY, proxyAddress.constData());
    SKYGLASS_SET(CURLOPT_NOPROXY, "");
    if (!proxy.address.isEmpty()) {
        SKYGLASS_SET(CURLOPT_PROXYPORT, long(proxy.port));
        SKYGLASS_SET(CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        // The proxy's answer to the tunnel request is not the server's reply.
        SKYGLASS_SET(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    }
    const QByteArray authorities = g_extraAuthorities.toLocal8Bit();
    if (!authorities.isEmpty())
        SKYGLASS_SET(CURLOPT_CAINFO, authorities.constData());
    if (!g_fixedAddresses.isEmpty()) {
        curl_slist *fixed = nullptr;
        for (const QString &entry : g_fixedAddresses)
            fixed = api.slist_append(fixed, entry.toUtf8().constData());
        m_fixed = fixed;
        SKYGLASS_SET(CURLOPT_RESOLVE, fixed);
    }
    SKYGLASS_SET(CURLOPT_HEADERFUNCTION, &CurlSession::onHeader);
    SKYGLASS_SET(CURLOPT_HEADERDATA, this);
    SKYGLASS_SET(CURLOPT_WRITEFUNCTION, &CurlSession::onBody);
    SKYGLASS_SET(CURLOPT_WRITEDATA, this);
#undef SKYGLASS_SET
    if (refused) {
        failLater(ConnectionFailed,
                  QStringLiteral("%1 refuses %2 (%3): downloads need libcurl %4 or later (Debian package %5)")
                      .arg(g_libraryFile, QLatin1String(refused), QString::fromUtf8(api.easy_strerror(refusal)),
                           versionText(oldestVersion), QLatin1String(libraryPackage)),
                  QStringLiteral("libcurl too old"));
        return;
    }

    if (!m_deadline) {
        m_deadline = new QTimer(this);
        m_deadline->setSingleShot(true);
        connect(m_deadline, &QTimer::timeout, this, [this] {
            stop(TimedOut, QStringLiteral("Not finished within %1 s: %2").arg(m_deadlineMs / 1000.0).arg(shown()));
        });
        m_idle = new QTimer(this);
        m_idle->setSingleShot(true);
        connect(m_idle, &QTimer::timeout, this,
                [this] { stop(TimedOut, QStringLiteral("Timed out or cancelled: %1").arg(shown())); });
    }
    m_deadline->start(m_deadlineMs);
    m_idle->start(m_timeoutMs);
    session->add(this, easy);
}

bool HttpClient::header(const char *data, size_t size)
{
    m_idle->start(m_timeoutMs);
    QByteArray line(data, qsizetype(qMin<size_t>(size, maximumHeadBytes + 1)));
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (m_status == 0 || (m_headEnded && (m_status < 200 || (m_status >= 300 && m_status < 400)))) {
        // The first line of a reply, of an interim one or of the one a
        // redirect led to: "HTTP/", a version, and a status of three digits.
        const QList<QByteArray> parts = line.split(' ');
        bool ok = line.startsWith("HTTP/") && parts.size() >= 2 && parts[1].size() == 3;
        for (const char c : ok ? parts[1] : QByteArray())
            ok = ok && c >= '0' && c <= '9';
        if (!ok || parts[1].toInt() < 100) {
            fail(BadFraming, QStringLiteral("Not an HTTP reply: %1").arg(shown()));
            return false;
        }
        m_status = parts[1].toInt();
        m_headEnded = false;
        m_headBytes = qsizetype(size);
        m_length = -1;
        m_encodings = 0;
        m_location.clear();
        return true;
    }
    // Trailer lines count against the same bound: they are headers.
    m_headBytes += qsizetype(size);
    if (m_headBytes > maximumHeadBytes) {
        fail(BadFraming, QStringLiteral("The reply's header is longer than %1 KiB: %2").arg(maximumHeadBytes / 1024).arg(shown()));
        return false;
    }
    if (m_headEnded)
        return true;
    if (line.isEmpty()) {
        m_headEnded = true;
        if (m_status >= 300 && m_status < 400 && !m_location.isEmpty()) {
            // libcurl weighs a redirect's scheme against the first address
            // only: after a plain address led to a secure one, it would
            // follow the next step back to a plain one.
            char *current = nullptr;
            CurlSession::existing()->api.easy_getinfo(static_cast<CURL *>(m_easy), CURLINFO_EFFECTIVE_URL, &current);
            const QUrl from = QUrl::fromEncoded(QByteArray(current ? current : ""));
            const QUrl to = from.resolved(QUrl::fromEncoded(m_location));
            if (from.scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https")) {
                fail(BadAddress,
                     QStringLiteral("A redirect from https to %1 is not followed: %2").arg(addressForDisplay(to.toString()), shown()),
                     QStringLiteral("redirect not followed"));
                return false;
            }
        }
        // An interim reply, or a redirect that libcurl follows or that ends
        // the transfer with its status, as done() says.
        if (m_status < 200 || (m_status >= 300 && m_status < 400))
            return true;
        if (m_status > 299) {
            fail(m_status, QStringLiteral("HTTP status %1 for %2").arg(m_status).arg(shown()));
            return false;
        }
        if (m_length > m_maximumSize) {
            fail(TooLarge, QStringLiteral("The body of %1 bytes is larger than the %2 bytes allowed: %3")
                               .arg(m_length)
                               .arg(m_maximumSize)
                               .arg(shown()));
            return false;
        }
        return true;
    }
    // A folded line continues the header before it, which readers take in
    // different ways: no reply of ours is made of such lines.
    if (line.startsWith(' ') || line.startsWith('\t')) {
        fail(BadFraming, QStringLiteral("The reply has a folded header line: %1").arg(shown()));
        return false;
    }
    const qsizetype colon = line.indexOf(':');
    const QByteArray name = line.left(colon);
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (colon > 0 && isToken(name, "location")) {
        m_location = value;
    } else if (colon > 0 && isToken(name, "content-length")) {
        // libcurl reads "12x" as 12 and takes the last of two lengths.
        bool ok = !value.isEmpty() && value.size() <= 18;
        for (const char c : value)
            ok = ok && std::isdigit(uchar(c));
        const qint64 length = ok ? value.toLongLong(&ok) : -1;
        if (!ok) {
            fail(BadFraming, QStringLiteral("The reply's Content-Length is malformed: %1").arg(shown()));
            return false;
        }
        if (m_length >= 0 && m_length != length) {
            fail(BadFraming, QStringLiteral("The reply's framing headers are in conflict: %1").arg(shown()));
            return false;
        }
        m_length = length;
    } else if (colon > 0 && isToken(name, "transfer-encoding")) {
        // libcurl decodes chunks wherever "chunked" stands, in any of several
        // headers, while by the protocol a body whose last coding is not
        // chunked ends at the close: two such headers, or chunks not last,
        // are framing that two readers take two ways.
        const QList<QByteArray> codings = value.split(',');
        int chunked = 0;
        for (const QByteArray &coding : codings)
            chunked += isToken(coding, "chunked") ? 1 : 0;
        if (++m_encodings > 1 || chunked > 1 || (chunked == 1 && !isToken(codings.last(), "chunked"))) {
            fail(BadFraming, QStringLiteral("The reply's framing headers are in conflict: %1").arg(shown()));
            return false;
        }
    }
    return true;
}

bool HttpClient::body(const char *data, size_t size)
{
    m_idle->start(m_timeoutMs);
    // The page of a redirect or of an error is not the file.
    if (m_status < 200 || m_status > 299 || size == 0)
        return true;
    if (m_file->written() + qint64(size) > m_maximumSize) {
        fail(TooLarge, QStringLiteral("The body is larger than the %1 bytes allowed: %2").arg(m_maximumSize).arg(shown()));
        return false;
    }
    if (!m_firstLineDone) {
        const QByteArray chunk = QByteArray::fromRawData(data, qsizetype(size));
        qsizetype end = chunk.indexOf('\n');
        const qsizetype cr = chunk.indexOf('\r');
        if (cr >= 0 && (end < 0 || cr < end))
            end = cr;
        m_firstLine += chunk.left(end < 0 ? chunk.size() : end);
        if (end >= 0 || m_firstLine.size() >= firstLineLimit) {
            m_firstLine.truncate(firstLineLimit);
            m_firstLineDone = true;
        }
    }
    if (!m_file->write(data, qint64(size))) {
        fail(FileFailed, m_file->errorString());
        return false;
    }
    return true;
}

void HttpClient::reportProgress()
{
    if (m_busy && m_file && m_file->written() != m_reported) {
        m_reported = m_file->written();
        emit transfer(m_reported, m_length);
    }
}

void HttpClient::done(int result, const QString &libcurlText)
{
    // The last bytes came with the end: they are counted before it.
    reportProgress();
    if (!m_busy)
        return;
    if (!m_failText.isEmpty()) {
        end(m_failCode, m_failText, m_failReason);
        return;
    }
    if (result == CURLE_OK && !m_headEnded) {
        // libcurl takes a head cut off by the close for a whole empty reply.
        end(BadFraming, QStringLiteral("The connection closed before a whole reply came: %1").arg(shown()));
        return;
    }
    if (result == CURLE_OK && (m_status < 200 || m_status > 299)) {
        end(m_status, QStringLiteral("HTTP status %1 for %2").arg(m_status).arg(shown()));
        return;
    }
    if (result == CURLE_OK) {
        complete();
        return;
    }

    QString detail = QString::fromUtf8(m_errorBuffer.constData()).trimmed();
    if (detail.isEmpty())
        detail = libcurlText;
    const bool redirected = m_status >= 300 && m_status < 400;
    int code = ConnectionFailed;
    QString what;
    QString reason; // left empty: the code's
    switch (result) {
    case CURLE_PARTIAL_FILE:
        code = BadFraming;
        what = m_headEnded ? QStringLiteral("The connection closed before the whole body came (%1 bytes)").arg(m_file->written())
                           : QStringLiteral("The connection closed before a whole reply came");
        reason = QStringLiteral("reply cut off");
        break;
    case CURLE_RECV_ERROR:
        // libcurl has one code for these; its text tells them apart.
        if (detail.contains(QLatin1String("hexadecimal"))) {
            code = BadFraming;
            what = QStringLiteral("A chunk header of the reply is malformed");
        } else if (detail.contains(QLatin1String("chunked-encoding"))) {
            code = BadFraming;
            what = QStringLiteral("A chunk of the reply is longer than its header says");
        } else if (detail.contains(QLatin1String("CONNECT"))) {
            what = QStringLiteral("The proxy refused the tunnel");
            reason = QStringLiteral("proxy refused the tunnel");
        } else {
            what = m_headEnded ? QStringLiteral("The connection failed before the whole body came (%1 bytes)").arg(m_file->written())
                               : QStringLiteral("The connection failed before a whole reply came");
            reason = QStringLiteral("connection lost");
        }
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
        code = BadFraming;
        what = redirected ? QStringLiteral("A redirect to an address that is not followed (only http and https, "
                                           "and never from https to http)")
                          : QStringLiteral("Not an HTTP reply");
        if (redirected)
            reason = QStringLiteral("redirect not followed");
        break;
    case CURLE_OUT_OF_MEMORY:
        // libcurl's bound on one header line ends it this way.
        code = BadFraming;
        what = m_headEnded ? QStringLiteral("The reply could not be read") : QStringLiteral("The reply's header is longer than libcurl takes");
        break;
    case CURLE_TOO_MANY_REDIRECTS:
        code = BadFraming;
        what = QStringLiteral("More than %1 redirects").arg(maximumRedirects);
        reason = QStringLiteral("too many redirects");
        break;
    case CURLE_FILESIZE_EXCEEDED:
        code = TooLarge;
        what = QStringLiteral("The body is larger than the %1 bytes allowed").arg(m_maximumSize);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        code = TimedOut;
        what = QStringLiteral("Timed out or cancelled");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        what = QStringLiteral("The server's certificate is not trusted");
        reason = QStringLiteral("certificate not trusted");
        break;
    case CURLE_SSL_CONNECT_ERROR:
        what = QStringLiteral("No secure connection to the server");
        reason = QStringLiteral("no secure connection");
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        what = QStringLiteral("Host not found");
        reason = QStringLiteral("host not found");
        break;
    case CURLE_COULDNT_RESOLVE_PROXY:
        what = QStringLiteral("Host not found");
        reason = QStringLiteral("proxy not found");
        break;
    case CURLE_COULDNT_CONNECT:
        what = QStringLiteral("Connection refused or unreachable");
        reason = QStringLiteral("connection refused");
        break;
    default:
        what = QStringLiteral("The download failed");
        break;
    }
    end(code, QStringLiteral("%1: %2 (%3)").arg(what, shown(), detail), reason);
}

void HttpClient::complete()
{
    if (m_bodyCheck && !m_bodyCheck(m_firstLine)) {
        end(Rejected, QStringLiteral("The reply (HTTP status %1, %2 bytes) is not what was asked for: %3")
                          .arg(m_status)
                          .arg(m_file->written())
                          .arg(shown()));
        return;
    }
    if (m_sizeCheck) {
        const QString why = m_sizeCheck(m_file->written());
        if (!why.isEmpty()) {
            end(Rejected, QStringLiteral("%1: %2").arg(why, shown()));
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
    stop(Cancelled, QStringLiteral("Timed out or cancelled: %1").arg(shown()));
}

void HttpClient::fail(int code, const QString &why, const QString &reason)
{
    if (m_failText.isEmpty()) {
        m_failCode = code;
        m_failText = why;
        m_failReason = reason;
    }
}

void HttpClient::stop(int code, const QString &why)
{
    if (!m_busy)
        return;
    end(code, why);
}

void HttpClient::release()
{
    if (m_idle)
        m_idle->stop();
    if (!m_easy)
        return;
    // Taken out of the multi handle before its end, a transfer's connection
    // is closed at once: nothing more is read or waited for.
    CurlSession *session = CurlSession::existing();
    CURL *easy = std::exchange(m_easy, nullptr);
    if (session) {
        session->remove(this, easy);
        session->api.easy_cleanup(easy);
        session->api.slist_free_all(static_cast<curl_slist *>(std::exchange(m_headers, nullptr)));
        session->api.slist_free_all(static_cast<curl_slist *>(std::exchange(m_fixed, nullptr)));
    }
}

void HttpClient::end(int code, const QString &problem, const QString &reason)
{
    if (m_deadline)
        m_deadline->stop();
    release();
    m_busy = false;
    // A failed transfer leaves the old file as it was.
    m_file.reset();
    if (!problem.isEmpty()) {
        m_reason = reason.isEmpty() ? shortReason(code) : reason;
        emit error(code, problem);
        emit finished(false);
        return;
    }
    emit finished(true);
}
