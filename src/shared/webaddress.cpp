#include "shared/webaddress.h"

#include "platform/apperror.h"
#include "platform/webview.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

QString webPanelTarget(const QString &address)
{
    if (address.trimmed().isEmpty())
        return QStringLiteral("about:blank");
    // A page saved on disk may have a name that also reads as a host name.
    if (QFileInfo(address).isFile())
        return QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath()).toString(QUrl::FullyEncoded);
    const QString typed = address.trimmed();
    if (typed.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("about:blank");
    const auto refuse = [&] {
        return AppError(QStringLiteral("Cannot open \"%1\": it is neither a file nor a web address.").arg(typed));
    };
    const auto refuseScheme = [&](const QString &scheme) {
        return AppError(QStringLiteral("Cannot open \"%1\": addresses beginning \"%2:\" are not opened here, "
                                       "only http, https and file addresses.")
                            .arg(typed, scheme));
    };
    // "example.com:8080/page" and "localhost:8080" read as a scheme followed
    // by a port number; a browser takes them as a host and its port.
    static const QRegularExpression hostAndPort(QStringLiteral("^[A-Za-z0-9.-]+:[0-9]+([/?#]|$)"));
    // An address that names its scheme is taken as written: the lenient
    // reading would turn "http://[::1" into some other host's address.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch named = scheme.match(typed);
    if (named.hasMatch() && !hostAndPort.match(typed).hasMatch()) {
        if (!isOpenableWebScheme(named.captured(1)))
            throw refuseScheme(named.captured(1));
        // A file address keeps its blanks as the file name has them.
        const bool isFile = named.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
        const QUrl url(typed, isFile ? QUrl::TolerantMode : QUrl::StrictMode);
        const bool needsHost = !isFile;
        if (!url.isValid() || (needsHost && url.host().isEmpty()))
            throw refuse();
        return url.toString(QUrl::FullyEncoded);
    }
    const QUrl url = QUrl::fromUserInput(typed);
    if (!url.isValid() || url.host().isEmpty() && url.scheme() != QLatin1String("file"))
        throw refuse();
    if (!isOpenableWebScheme(url.scheme()))
        throw refuseScheme(url.scheme());
    return url.toString(QUrl::FullyEncoded);
}
