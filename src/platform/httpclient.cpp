#include "httpclient.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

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

    m_file = std::make_unique<QSaveFile>(m_localFile);
    m_writeFailed = false;
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString why = m_file->errorString();
        m_file.reset();
        QTimer::singleShot(0, this, [this, why] {
            fail(-2, QStringLiteral("Cannot write %1: %2").arg(m_localFile, why));
        });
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
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpClient::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpClient::transfer);
    connect(m_reply, &QNetworkReply::finished, this, &HttpClient::onFinished);
}

void HttpClient::abort()
{
    if (m_reply)
        m_reply->abort();
}

void HttpClient::onReadyRead()
{
    const QByteArray chunk = m_reply->readAll();
    if (!m_writeFailed && m_file->write(chunk) != chunk.size())
        m_writeFailed = true;
}

void HttpClient::onFinished()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    if (reply->bytesAvailable() > 0)
        m_file->write(reply->readAll());

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString problem;
    int code = 0;
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        code = int(reply->error());
        problem = QStringLiteral("Timed out or cancelled: %1").arg(reply->url().toString());
    } else if (status != 0 && (status < 200 || status > 299)) {
        code = status;
        problem = QStringLiteral("HTTP status %1 for %2").arg(status).arg(reply->url().toString());
    } else if (reply->error() != QNetworkReply::NoError) {
        code = int(reply->error());
        problem = reply->errorString();
    } else if (m_writeFailed) {
        code = -2;
        problem = QStringLiteral("Cannot write %1: %2").arg(m_localFile, m_file->errorString());
    }

    std::unique_ptr<QSaveFile> file = std::move(m_file);
    if (problem.isEmpty() && !file->commit()) {
        code = -2;
        problem = QStringLiteral("Cannot write %1: %2").arg(m_localFile, file->errorString());
    }
    if (!problem.isEmpty()) {
        file->cancelWriting();
        file.reset();
        fail(code, problem);
        return;
    }
    emit finished(true);
}
