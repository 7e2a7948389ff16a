/*
 * Turns AtomicFile's outcome into the numeric codes and texts that checkedwrite.h describes.
 * writeFileUnchecked checks the folder, runs one open, write and commit, and maps the system error
 * number to a code. writeFileChecked raises that code's text as an AppError.
 */
#include "platform/checkedwrite.h"

#include "platform/apperror.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace {
// The codes Windows reports for the same failures, since their texts are the ones shown.
constexpr int pathNotFound = 3;
constexpr int tooManyOpenFiles = 4;
constexpr int accessDenied = 5;
constexpr int diskFull = 101;

// Several errno values fold into one code: EROFS gives 5, shown as "File access denied". An
// unlisted errno e becomes 1000 + e (7 gives 1007, shown as "I/O error 1007").
int codeOfErrno(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return pathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
        return accessDenied;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    default:
        // Failures with no errno (a short write found at the end) still
        // must not read as success.
        return err ? 1000 + err : diskFull;
    }
}
} // namespace

// Codes not listed here fall to "I/O error <code>", so the 1000 + err codes still get a text.
QString ioErrorMessage(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral("File not found");
    case 3:
        return QStringLiteral("Invalid filename");
    case 4:
        return QStringLiteral("Too many open files");
    case 5:
        return QStringLiteral("File access denied");
    case 100:
        return QStringLiteral("Read beyond end of file");
    case 101:
        return QStringLiteral("Disk full");
    case 106:
        return QStringLiteral("Invalid numeric input");
    default:
        return QStringLiteral("I/O error %1").arg(code);
    }
}

int writeFileUnchecked(const QString &folder, const QString &name, const QByteArray &bytes, WriteSync sync,
                       AtLink atLink)
{
    const QFileInfo dir(folder);
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !dir.isDir())
        return pathNotFound;
    // Joined with no separator, so the folder must end in one: "/data/" + "x.txt", whereas "/data"
    // would give "/datax.txt".
    const QString target = folder + name;
    const QFileInfo info(target);
    // A link to a folder is allowed under Replace because AtomicFile then replaces the link
    // itself.
    if (info.isDir() && !(atLink == AtLink::Replace && info.isSymLink()))
        return accessDenied;
    AtomicFile file(target);
    file.setSync(sync == WriteSync::Flush);
    file.setFollowLinks(atLink == AtLink::Follow);
    if (file.open() && file.write(bytes) && file.commit())
        return 0;
    // A failure with no errno leaves systemError at 0, which codeOfErrno reports as Disk full.
    return codeOfErrno(file.systemError());
}

void writeFileChecked(const QString &folder, const QString &name, const QByteArray &bytes, WriteSync sync,
                      AtLink atLink)
{
    if (const int code = writeFileUnchecked(folder, name, bytes, sync, atLink))
        throw AppError(ioErrorMessage(code));
}
