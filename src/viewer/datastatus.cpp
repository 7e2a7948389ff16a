#include "datastatus.h"

namespace {
// The clock time of a record, the same whatever the desktop's locale, as the
// record's own time label has it.
QString clockText(const QDateTime &t, bool seconds)
{
    return t.time().toString(seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}
} // namespace

QString DataStatus::ledCaption(const QDateTime &now) const
{
    if (!hasRecord())
        return QStringLiteral("Waiting for data");
    if (stale(now))
        return QStringLiteral("No data since ") + clockText(m_last, false);
    return QStringLiteral("Last data ") + clockText(m_last, true);
}

QString waitingText(const QString &source)
{
    return QStringLiteral("Waiting for data from ") + source;
}

QString multicastSourceText(const QString &group, int port)
{
    return group.trimmed() + QLatin1Char(':') + QString::number(port);
}
