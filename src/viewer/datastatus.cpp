#include "datastatus.h"

namespace {
// The clock time of a record, the same whatever the desktop's locale, as the
// record's own time label has it.
QString clockText(const QDateTime &t)
{
    return t.time().toString(QStringLiteral("HH:mm:ss"));
}
} // namespace

QString DataStatus::ledCaption(const QDateTime &now) const
{
    if (!hasRecord())
        return QStringLiteral("Waiting for data");
    if (stale(now))
        return QStringLiteral("No data since ") + clockText(m_last);
    return QStringLiteral("Last record ") + clockText(m_last);
}

QString waitingText(const QString &source)
{
    return QStringLiteral("Waiting for data from ") + source;
}

QString multicastSourceText(const QString &group, int port)
{
    return group.trimmed() + QLatin1Char(':') + QString::number(port);
}
