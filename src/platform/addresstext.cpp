#include "platform/addresstext.h"

QString addressForDisplay(const QString &address)
{
    // Worked on the text rather than through QUrl: an address the user typed
    // may be one QUrl refuses (a blank in the password, no scheme), and a
    // refused address must not be shown whole either. The user information
    // is whatever stands before the last "@" of the authority, which ends at
    // the first "/", "?" or "#" after the scheme.
    const qsizetype schemeEnd = address.indexOf(QLatin1String("://"));
    qsizetype start = 0;
    if (schemeEnd >= 0) {
        start = schemeEnd + 3;
    } else {
        // A path of the file system is no address: it is shown as it stands.
        const QString trimmed = address.trimmed();
        if (trimmed.startsWith(QLatin1Char('/')) || trimmed.startsWith(QLatin1Char('\\'))
            || (trimmed.size() > 1 && trimmed.at(1) == QLatin1Char(':') && !trimmed.contains(QLatin1Char('@'))))
            return address;
        start = address.indexOf(trimmed);
    }
    qsizetype end = start;
    while (end < address.size()) {
        const QChar c = address.at(end);
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#'))
            break;
        ++end;
    }
    // lastIndexOf reads a negative start as counted from the end.
    const qsizetype at = end > start ? address.lastIndexOf(QLatin1Char('@'), end - 1) : -1;
    if (at < start)
        return address;
    return address.left(start) + address.mid(at + 1);
}
