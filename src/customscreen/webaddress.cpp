#include "webaddress.h"

#include "customscreen/tagexchange.h"
#include "platform/apperror.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

QString webPanelTarget(const QString &address)
{
    if (address.trimmed().isEmpty())
        return QStringLiteral("about:blank");
    // A page saved on disk may have a name that also reads as a host name.
    if (isExistingFile(address))
        return QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath()).toString(QUrl::FullyEncoded);
    const QString typed = address.trimmed();
    const auto refuse = [&] {
        return AppError(
            QStringLiteral("The web panel cannot open \"%1\": it is neither a file nor a web address.").arg(typed));
    };
    // An address that names its scheme is taken as written: the lenient
    // reading would turn "http://[::1" into some other host's address.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (scheme.match(typed).hasMatch()) {
        const QUrl url(typed, QUrl::StrictMode);
        const QString s = url.scheme();
        const bool needsHost = s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("ftp");
        if (!url.isValid() || (needsHost && url.host().isEmpty()))
            throw refuse();
        return url.toString(QUrl::FullyEncoded);
    }
    const QUrl url = QUrl::fromUserInput(typed);
    if (!url.isValid())
        throw refuse();
    return url.toString(QUrl::FullyEncoded);
}
