#include "textfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QByteArray firstLine(QFile &file, qint64 maxLength)
{
    QByteArray line;
    char buffer[4096];
    while (line.size() < maxLength) {
        const qint64 n = file.read(buffer, qMin<qint64>(sizeof buffer, maxLength - line.size()));
        if (n <= 0)
            break;
        const QByteArray chunk(buffer, n);
        const qsizetype cr = chunk.indexOf('\r');
        const qsizetype lf = chunk.indexOf('\n');
        qsizetype end = -1;
        if (cr >= 0 && lf >= 0)
            end = qMin(cr, lf);
        else
            end = cr >= 0 ? cr : lf;
        if (end >= 0) {
            line += chunk.left(end);
            break;
        }
        line += chunk;
    }
    return line;
}

bool replaceWithCopy(const QString &source, const QString &target)
{
    const QFileInfo from(source);
    const QFileInfo to(target);
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    QSaveFile out(target);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

QString ioErrorText(const QFile &file)
{
    switch (file.error()) {
    case QFileDevice::OpenError:
        return QFile::exists(file.fileName()) ? QStringLiteral("File access denied") : QStringLiteral("File not found");
    case QFileDevice::PermissionsError:
        return QStringLiteral("File access denied");
    case QFileDevice::ResourceError:
        return QStringLiteral("Disk full");
    case QFileDevice::ReadError:
        return QStringLiteral("Read beyond end of file");
    default:
        return QStringLiteral("I/O error %1").arg(int(file.error()));
    }
}
