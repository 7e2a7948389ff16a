#include "platform/atomicfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "crvviewer.ini" gets temporaries like "crvviewer.ini.a8Zq3k.skyglass.tmp".
// The ending is ours alone, so the clean-up at start can sweep a whole
// folder it writes into without knowing every name written there, and never
// takes a user's own "notes.backup.tmp". Earlier versions wrote
// "crvviewer.ini.a8Zq3k.tmp"; those are still recognised beside their target.
constexpr int randomLength = 6;
const char temporaryEnding[] = ".skyglass.tmp";
const char olderEnding[] = ".tmp";

const QRegularExpression &ownShape()
{
    static const QRegularExpression shape(QStringLiteral("^.+\\.[A-Za-z0-9]{%1}%2$")
                                              .arg(randomLength)
                                              .arg(QRegularExpression::escape(QLatin1String(temporaryEnding))));
    return shape;
}

// Only plain files that are ours by name and old enough: another running
// instance may be writing one right now, and a link is never followed.
bool removeIfStale(const QString &path, const QDateTime &before)
{
    const QFileInfo temp(path);
    if (temp.isSymLink() || !temp.isFile() || temp.lastModified().toUTC() > before)
        return false;
    return QFile::remove(path);
}

QByteArray randomPart()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray s(randomLength, 'x');
    for (char &c : s)
        c = alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))];
    return s;
}

} // namespace

AtomicFile::AtomicFile(QString target)
    : m_target(std::move(target))
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

AtomicFile::ReadOnly AtomicFile::readOnly(const QString &target, QString *file)
{
    const QFileInfo info(target);
    const QString path = info.isSymLink() && info.exists() ? info.canonicalFilePath() : target;
    if (file)
        *file = path;
    // The rename would replace a file whatever its own mode says; a file
    // its owner made read-only is refused as a plain write would refuse it
    // (root included, who could write it but whose user said not to).
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return ReadOnly::No;
    if ((st.st_mode & 0222) == 0)
        return ReadOnly::File;
    if (::access(name.constData(), W_OK) == 0)
        return ReadOnly::No;
    return errno == EROFS ? ReadOnly::FileSystem : ReadOnly::File;
}

QString AtomicFile::reason(int err)
{
    switch (err) {
    case EISDIR:
        return QStringLiteral("is a folder");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("disk full");
    case EROFS:
        return QStringLiteral("read-only file system");
    default:
        break;
    }
    // Any other failure in the system's words, made to follow a colon
    // ("Permission denied" reads "permission denied"; "I/O error" stays).
    QString text = QString::fromLocal8Bit(std::strerror(err));
    if (text.size() > 1 && text.at(0).isUpper() && text.at(1).isLower())
        text[0] = text.at(0).toLower();
    return text;
}

void AtomicFile::fail(int err, const QString &why)
{
    m_failed = true;
    m_systemError = err;
    m_error = QStringLiteral("Unable to write to %1: %2").arg(m_target, why.isEmpty() ? reason(err) : why);
}

bool AtomicFile::open()
{
    discard();
    m_failed = false;
    m_error.clear();
    m_systemError = 0;
    m_written = 0;
    // A settings file kept as a link elsewhere stays a link: its destination
    // is replaced. Not following, a link is replaced whatever it points to,
    // so its destination's mode does not matter either.
    QString path = m_target;
    struct stat own;
    const bool link = ::lstat(QFile::encodeName(m_target).constData(), &own) == 0 && S_ISLNK(own.st_mode);
    const ReadOnly refused = m_followLinks ? readOnly(m_target, &path) : link ? ReadOnly::No : readOnly(m_target);
    m_path = QFile::encodeName(path);
    if (refused != ReadOnly::No) {
        // A link's own name says nothing of where the user has to look.
        const QString file = QFileInfo(path).absoluteFilePath();
        const bool elsewhere = file != QFileInfo(m_target).absoluteFilePath();
        if (refused == ReadOnly::File)
            fail(EACCES, elsewhere ? QStringLiteral("the file it stands for, %1, is read-only").arg(file)
                                   : QStringLiteral("the file is read-only"));
        else
            fail(EROFS, elsewhere ? QStringLiteral("the file it stands for, %1, is on a read-only file system").arg(file)
                                  : QString());
        return false;
    }

    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = m_path + '.' + randomPart() + temporaryEnding;
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_tempPath = name;
            break;
        }
        if (errno != EEXIST) {
            fail(errno);
            return false;
        }
    }
    if (m_fd < 0) {
        fail(EEXIST);
        return false;
    }
    // The new file keeps the old one's permissions (not those of a link's
    // destination that it replaces).
    struct stat st;
    if (::lstat(m_path.constData(), &st) == 0 && S_ISREG(st.st_mode))
        (void)::fchmod(m_fd, st.st_mode & 07777);
    return true;
}

bool AtomicFile::write(const char *data, qint64 size)
{
    if (m_fd < 0 || m_failed)
        return false;
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
            return false;
        }
        if (n == 0) {
            fail(ENOSPC);
            return false;
        }
        data += n;
        size -= n;
        m_written += n;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (m_fd < 0) {
        if (!m_failed)
            fail(0, QStringLiteral("it was not opened"));
        return false;
    }
    if (m_failed) {
        discard();
        return false;
    }
    // Some file systems (network ones) report a full disk only when the
    // data is flushed or the file closed; both are checked.
    if (m_sync && ::fdatasync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
        fail(errno);
        discard();
        return false;
    }
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || st.st_size != m_written) {
        fail(0, QStringLiteral("not every byte reached the file"));
        discard();
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        fail(errno);
        ::unlink(m_tempPath.constData());
        m_tempPath.clear();
        return false;
    }
    if (::rename(m_tempPath.constData(), m_path.constData()) != 0) {
        fail(errno);
        ::unlink(m_tempPath.constData());
        m_tempPath.clear();
        return false;
    }
    m_tempPath.clear();
    return true;
}

void AtomicFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.isEmpty()) {
        ::unlink(m_tempPath.constData());
        m_tempPath.clear();
    }
}

bool AtomicFile::writeWhole(const QString &target, const QByteArray &bytes, QString *error)
{
    AtomicFile f(target);
    const bool ok = f.open() && f.write(bytes) && f.commit();
    if (!ok && error)
        *error = f.errorString();
    return ok;
}

bool AtomicFile::isTemporaryOf(const QString &fileName, const QString &target)
{
    static const QRegularExpression shape(QStringLiteral("^\\.[A-Za-z0-9]{%1}(%2|%3)$")
                                              .arg(randomLength)
                                              .arg(QRegularExpression::escape(QLatin1String(temporaryEnding)),
                                                   QRegularExpression::escape(QLatin1String(olderEnding))));
    const QString base = QFileInfo(target).fileName();
    return fileName.size() > base.size() && fileName.startsWith(base)
        && shape.match(QStringView(fileName).mid(base.size())).hasMatch();
}

bool AtomicFile::isTemporary(const QString &fileName)
{
    return ownShape().match(fileName).hasMatch();
}

int AtomicFile::removeStaleTemporariesIn(const QString &folder, int minAgeSeconds)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return 0;
    const QDir dir(folder);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-minAgeSeconds);
    int removed = 0;
    const QStringList candidates = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates) {
        if (isTemporary(name) && removeIfStale(dir.filePath(name), before))
            ++removed;
    }
    return removed;
}

int AtomicFile::removeStaleTemporaries(const QString &target, int minAgeSeconds)
{
    const QFileInfo info(target);
    const QDir dir = info.absoluteDir();
    const QString base = info.fileName();
    if (base.isEmpty())
        return 0;
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-minAgeSeconds);
    int removed = 0;
    // No name filter: a file name may hold the filter's own wildcard characters.
    const QStringList candidates = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates) {
        if (isTemporaryOf(name, target) && removeIfStale(dir.filePath(name), before))
            ++removed;
    }
    return removed;
}
