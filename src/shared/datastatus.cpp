#include "shared/datastatus.h"

namespace {
// The clock time of a record, the same whatever the desktop's locale, as the
// record's own time label has it.
QString clockText(const QDateTime &t, bool seconds)
{
    return t.time().toString(seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}
} // namespace

bool DataStatus::isNewRecord(const QString &text)
{
    m_failedSource.clear();
    m_failure.clear();
    // A valid record is never empty, so the first one is always new.
    if (text == m_lastRecord)
        return false;
    m_lastRecord = text;
    return true;
}

const QString &DataStatus::recordArrivedAt(qint64 msecsSinceEpoch)
{
    m_hasRecord = true;
    m_lastMs = msecsSinceEpoch;
    // Time zone offsets are whole seconds, so the clock time cannot change
    // within one second of the epoch.
    const qint64 second = msecsSinceEpoch >= 0 ? msecsSinceEpoch / 1000 : (msecsSinceEpoch - 999) / 1000;
    if (m_freshCaption.isEmpty() || second != m_freshSecond) {
        m_freshCaption = QStringLiteral("Last data ") + clockText(lastRecord(), true);
        m_freshSecond = second;
    }
    return m_freshCaption;
}

void DataStatus::sourceFailed(const QString &source, const QString &reason)
{
    m_failedSource = source;
    // One line whatever the reason holds.
    m_failure = reason.simplified();
}

QString DataStatus::sourceText(const QString &source) const
{
    if (m_failure.isEmpty() || source != m_failedSource)
        return source;
    return source + QStringLiteral(": ") + m_failure;
}

QString DataStatus::ledCaption(const QDateTime &now) const
{
    if (!hasRecord())
        return QStringLiteral("Waiting for data");
    if (stale(now))
        return QStringLiteral("No data since ") + clockText(lastRecord(), false);
    return QStringLiteral("Last data ") + clockText(lastRecord(), true);
}

QString DataStatus::stoppedText(const QDateTime &now) const
{
    const QDateTime last = lastRecord();
    // Month names in English whatever the locale, as the record's own date.
    const QString when = last.date() == now.date() ? clockText(last, true)
                                                   : last.toString(QStringLiteral("d MMM HH:mm:ss"));
    return QStringLiteral("No data since ") + when;
}

QString waitingText(const QString &source)
{
    return QStringLiteral("Waiting for data from ") + source;
}

QString multicastSourceText(const QString &group, int port)
{
    return group.trimmed() + QLatin1Char(':') + QString::number(port);
}
