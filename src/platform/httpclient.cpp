#include "httpclient.h"

#include "atomicfile.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace {
constexpr qsizetype firstLineLimit = 64 * 1024;
}

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{
}

HttpClient::~HttpClient()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpClient::fail(int code, const QString &description)
{
    emit error(code, description);
    emit finished(false);
}

void HttpClient::get()
{
    if (m_reply)
        return;
    QString text = m_url.trimmed();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        // Reported after the caller's get() returns, as every other outcome is.
        QTimer::singleShot(0, this, [this] { fail(-1, QStringLiteral("Not an http or https address: %1").arg(m_url)); });
        return;
    }

    m_file = std::make_unique<AtomicFile>(m_localFile);
    m_firstLine.clear();
    m_firstLineDone = false;
    m_stopCode = 0;
    m_stopReason.clear();
    if (!m_file->open()) {
        const QString why = m_file->errorString();
        m_file.reset();
        QTimer::singleShot(0, this, [this, why] { fail(-2, why); });
        return;
    }

    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    if (m_proxyServer.trimmed().isEmpty())
        m_manager->setProxy(QNetworkProxy::NoProxy);
    else
        m_manager->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, m_proxyServer.trimmed(), quint16(m_proxyPort)));

    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The station rewrites the file every few seconds: never take a cached copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_manager->get(request);
    // The network thread stops reading from the socket while this much is
    // waiting for us, so a fast huge body cannot pile up in memory.
    m_reply->setReadBufferSize(readBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpClient::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpClient::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpClient::transfer);
    connect(m_reply, &QNetworkReply::finished, this, &HttpClient::onFinished);

    if (!m_deadline) {
        m_deadline = new QTimer(this);
        m_deadline->setSingleShot(true);
        connect(m_deadline, &QTimer::timeout, this, [this] {
            stop(QNetworkReply::TimeoutError,
                 QStringLiteral("Not finished within %1 s: %2").arg(m_deadlineMs / 1000.0).arg(m_url));
        });
    }
    m_deadline->start(m_deadlineMs);
}

void HttpClient::abort()
{
    if (m_reply)
        m_reply->abort();
}

void HttpClient::stop(int code, const QString &why)
{
    if (!m_reply)
        return;
    m_stopCode = code;
    m_stopReason = why;
    // finished() may come from inside abort(); nothing may touch the reply after it.
    m_reply->abort();
}

void HttpClient::onMetaData()
{
    if (!m_reply)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_maximumSize)
        stop(-4, QStringLiteral("The body of %1 bytes is larger than the %2 bytes allowed: %3")
                     .arg(length.toLongLong())
                     .arg(m_maximumSize)
                     .arg(m_url));
}

void HttpClient::onReadyRead()
{
    char buffer[16384];
    while (m_reply && m_file && m_reply->bytesAvailable() > 0) {
        const qint64 n = m_reply->read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        if (m_file->written() + n > m_maximumSize) {
            stop(-4, QStringLiteral("The body is larger than the %1 bytes allowed: %2").arg(m_maximumSize).arg(m_url));
            return;
        }
        if (!m_firstLineDone) {
            const QByteArray chunk = QByteArray::fromRawData(buffer, n);
            qsizetype end = chunk.indexOf('\n');
            const qsizetype cr = chunk.indexOf('\r');
            if (cr >= 0 && (end < 0 || cr < end))
                end = cr;
            m_firstLine += chunk.left(end < 0 ? n : end);
            if (end >= 0 || m_firstLine.size() >= firstLineLimit) {
                m_firstLine.truncate(firstLineLimit);
                m_firstLineDone = true;
            }
        }
        if (!m_file->write(buffer, n)) {
            stop(-2, m_file->errorString());
            return;
        }
    }
}

void HttpClient::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    if (m_stopCode == 0 && reply->bytesAvailable() > 0)
        onReadyRead();
    m_reply = nullptr;
    m_deadline->stop();
    reply->disconnect(this);
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString problem;
    int code = 0;
    if (m_stopCode != 0) {
        code = m_stopCode;
        problem = m_stopReason;
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        code = int(reply->error());
        problem = QStringLiteral("Timed out or cancelled: %1").arg(reply->url().toString());
    } else if (status != 0 && (status < 200 || status > 299)) {
        code = status;
        problem = QStringLiteral("HTTP status %1 for %2").arg(status).arg(reply->url().toString());
    } else if (reply->error() != QNetworkReply::NoError) {
        code = int(reply->error());
        problem = reply->errorString();
    } else if (m_bodyCheck && !m_bodyCheck(m_firstLine)) {
        code = -3;
        problem = QStringLiteral("The reply (HTTP status %1, %2 bytes) is not what was asked for: %3")
                      .arg(status)
                      .arg(m_file->written())
                      .arg(reply->url().toString());
    }

    std::unique_ptr<AtomicFile> file = std::move(m_file);
    if (problem.isEmpty() && !file->commit()) {
        code = -2;
        problem = file->errorString();
    }
    m_stopCode = 0;
    m_stopReason.clear();
    if (!problem.isEmpty()) {
        file.reset(); // the old file stays
        fail(code, problem);
        return;
    }
    emit finished(true);
}
