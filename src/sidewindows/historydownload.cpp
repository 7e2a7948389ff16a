/*
 * Downloads the two history files one after the other through a shared HTTP client. m_step is 0
 * when idle, 1 for the data file and 2 for the extra file, and each client signal is ignored while
 * it is 0, because the client serves other transfers too. Both files share one byte budget.
 * finished is emitted exactly once per run, with the first error or with success after the second
 * file.
 */
#include "sidewindows/historydownload.h"

#include "sidewindows/historyfiles.h"
#include "platform/addresstext.h"
#include "platform/httpclient.h"

#include <QFileInfo>

HistoryDownload::HistoryDownload(HttpClient *client, QObject *parent)
    : QObject(parent)
    , m_client(client)
{
    // Progress and errors are passed on only while a download runs.
    connect(m_client, &HttpClient::transfer, this, [this](qint64 received, qint64) {
        if (m_step == 0)
            return;
        m_lastCount = received;
        emit transfer(received);
    });
    connect(m_client, &HttpClient::error, this, [this](int, const QString &description) {
        if (m_step != 0)
            m_error = description;
    });
    connect(m_client, &HttpClient::finished, this, [this](bool ok) {
        if (m_step != 0)
            stepFinished(ok);
    });
}

void HistoryDownload::start(const QString &baseUrl, const QString &folder)
{
    // A second start while a run is going is ignored.
    if (isRunning())
        return;
    m_baseUrl = baseUrl;
    m_folder = folder;
    m_received = 0;
    startStep(1);
}

void HistoryDownload::startStep(int step)
{
    m_step = step;
    m_lastCount = 0;
    m_error.clear();
    const QString name = QString::fromLatin1(step == 1 ? historyDataName : historyExtraName);
    m_client->setLocalFile(m_folder + name);
    // Plain concatenation: the base must end in "/" for the name to follow it.
    m_client->setUrl(m_baseUrl + name);
    // The first file's saved bytes are taken off the budget, so the second file gets what is left.
    m_client->setMaximumSize(maximumBytes - m_received);
    // An error page or a cut body is no history file: the old copy stays.
    const qint64 recordSize = step == 1 ? THistoryRecord::fileSize : THistoryExtraRecord::fileSize;
    m_client->setSizeCheck([recordSize](qint64 size) { return historySizeProblem(size, recordSize); });
    emit fileStarted(step, name, step == 1 ? firstProgressMaximum : secondProgressMaximum);
    m_client->get();
}

void HistoryDownload::stepFinished(bool ok)
{
    // The window's client serves other transfers too.
    m_client->setSizeCheck({});
    if (!ok) {
        m_step = 0;
        // Without an error text from the client, the message names the address that failed.
        emit finished(false, m_error.isEmpty() ? QStringLiteral("Download failed: %1").arg(addressForDisplay(m_client->url()))
                                            : m_error);
        return;
    }
    // The saved file's size counts toward the shared budget.
    m_received += QFileInfo(m_client->localFile()).size();
    if (m_step == 1) {
        startStep(2);
        return;
    }
    m_step = 0;
    emit finished(true, QString());
}
