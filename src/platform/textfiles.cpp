/*
 * Reads, inspects and copies the program's text files, and refuses anything that is not a regular
 * file. Opening goes through a descriptor that is checked after it is opened, then handed to
 * QFile. The copy uses that same opening, streams into an AtomicFile under a byte limit, and
 * commits only at the end. The error helpers turn stat results and QFile errors into short texts
 * for the user.
 */
#include "platform/textfiles.h"

#include "platform/atomicfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads at most maxLength bytes and stops at the first CR or LF, whichever comes earlier, without
// that byte. For example, "ab\r\ncd" gives "ab". The file position ends past the whole chunk read,
// not at the line's end.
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

bool openRegularFile(QFile &file, const QString &path)
{
    // O_NONBLOCK so that opening a FIFO with no writer returns at once; the
    // check is made on what was opened, so a file swapped for a FIFO after
    // a check cannot slip through.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool isRegularFile(const QString &path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts as one.
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString pollProblem(const QString &path)
{
    struct stat st;
    if (path.isEmpty())
        return QStringLiteral("file not found");
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == EACCES ? QStringLiteral("access denied") : QStringLiteral("file not found");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("is a folder");
    return S_ISREG(st.st_mode) ? QString() : QStringLiteral("not a regular file");
}

bool replaceWithCopy(const QString &source, const QString &target, qint64 maxBytes, QString *error)
{
    const QFileInfo from(source);
    const QFileInfo to(target);
    // exists() is required because canonicalFilePath() is empty for a missing file, so two missing
    // paths would otherwise compare equal. A file copied onto itself succeeds without writing.
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return true;
    const auto sourceFailed = [&] {
        if (error)
            *error = QStringLiteral("Unable to write to %1: %2 cannot be copied").arg(target, source);
        return false;
    };
    AtomicFile out(target);
    const auto targetFailed = [&] {
        if (error)
            *error = out.errorString();
        return false;
    };
    QFile in;
    if (!openRegularFile(in, source) || in.size() > maxBytes)
        return sourceFailed();
    if (!out.open())
        return targetFailed();
    char buffer[65536];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return sourceFailed();
        if (n == 0)
            break;
        // The file may grow while it is copied.
        if (out.written() + n > maxBytes)
            return sourceFailed();
        if (!out.write(buffer, n))
            return targetFailed();
    }
    return out.commit() || targetFailed();
}

QString ioErrorText(const QFile &file)
{
    switch (file.error()) {
    case QFileDevice::OpenError:
        // OpenError covers both cases, so the file's existence decides which text is shown.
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
