#include "customscreen/tagexchange.h"

#include "platform/apperror.h"
#include "platform/checkedwrite.h"
#include "platform/textcodec.h"
#include "platform/textfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

QString requestFileName(int slot)
{
    return QStringLiteral("viewercustomtemp%1.txt").arg(slot);
}

QString answerFileName(int slot)
{
    return QStringLiteral("viewercustomtempout%1.txt").arg(slot);
}

QByteArray markerContent()
{
    return QByteArrayLiteral("temp file, do not delete\r\n");
}

QByteArray answerFirstLine(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\r' || bytes[i] == '\x1a')
            return bytes.left(i);
    return bytes;
}

QString readAnswer(const QString &path)
{
    QFile file;
    if (!openRegularFile(file, path))
        return {};
    const QByteArray head = file.read(maxAnswerBytes);
    return fromWindows1252(answerFirstLine(head));
}

QString tagCaption(const TagSlot &slot, const QString &answer)
{
    const QString value = answer.isEmpty() ? QStringLiteral("---") : answer;
    return slot.textBefore + QLatin1Char(' ') + value + QLatin1Char(' ') + slot.textAfter;
}

namespace {
// Where the user sets each folder this screen writes into.
const QString customFolderSetting = QStringLiteral(
    "\"CRV web files location for custom screen custom tags\" (Units/colour/setup, page Misc. settings)");
const QString dataFolderSetting = QStringLiteral(
    "\"Set location of CRV's data files\" in the graphs window (or \"Select datafiles location\" in the lightning "
    "window)");

// The user has to find the file a write failed on: the custom-tags and the
// data folder both hold files of this screen. A folder that is not there
// (one copied from Windows, one since removed) is a setting to correct, so
// the message names the folder and where it is set. Both folders are often
// shares the station program writes too: a link in the place of one of our
// files is replaced, never written through.
void writeNamedChecked(const QString &folder, const QString &name, const QByteArray &bytes, const QString &setting,
                       WriteSync sync = WriteSync::Flush)
{
    try {
        writeFileChecked(folder, name, bytes, sync, AtLink::Replace);
    } catch (const AppError &e) {
        QString message = writeFailureMessage(folder + name, e.message());
        if (!QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir())
            message += QLatin1Char('\n')
                + (folder.isEmpty() ? QStringLiteral("No folder is set")
                                    : QStringLiteral("The folder %1 does not exist here").arg(folder))
                + QStringLiteral("; it is set under %1.").arg(setting);
        throw AppError(message);
    }
}
} // namespace

QString writeFailureMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write %1: %2").arg(path, reason);
}

bool isExistingFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

void ensureMarker(const QString &folder, const QString &name)
{
    // A link in the marker's place is no marker of the folder's own.
    const QFileInfo marker(folder + name);
    if (!marker.isFile() || marker.isSymLink())
        writeNamedChecked(folder, name, markerContent(), customFolderSetting);
}

void exchangeTags(const QString &folder, const TagSlots &table,
                  const std::function<void(int, const QString &)> &setCaption, int *lastIo)
{
    // A folder that takes no new file (full, or read-only) may still hold
    // the station's answers: they are shown, and the first failed write is
    // raised once the pass is through.
    std::optional<AppError> firstFailure;
    const auto attempt = [&](const std::function<void()> &write) {
        try {
            write();
        } catch (const AppError &e) {
            if (!firstFailure)
                firstFailure = e;
        }
    };
    const QString marker = QString::fromLatin1(refreshMarkerName);
    // A folder that is not there holds no answers either: its error ends the
    // pass before anything is touched.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir())
        ensureMarker(folder, marker);
    attempt([&] { ensureMarker(folder, marker); });
    for (int n = 1; n <= tagSlotCount; ++n) {
        const TagSlot &slot = table[n - 1];
        if (slot.tagText.isEmpty())
            continue;
        const QByteArray request = toWindows1252(slot.tagText) + "\r\n";
        if (n == 1) {
            // The station program reads a request and discards it: no flush.
            const int code =
                writeFileUnchecked(folder, requestFileName(n), request, WriteSync::NoFlush, AtLink::Replace);
            if (lastIo)
                *lastIo = code;
        } else {
            attempt([&] { writeNamedChecked(folder, requestFileName(n), request, customFolderSetting, WriteSync::NoFlush); });
        }
        setCaption(n, tagCaption(slot, readAnswer(folder + answerFileName(n))));
    }
    if (firstFailure)
        throw *firstFailure;
}

bool countReload(bool anyReloadOn, qint32 &count)
{
    if (!anyReloadOn)
        return false;
    // Saturates: a screen left open for years keeps reloading.
    if (count < std::numeric_limits<qint32>::max())
        ++count;
    return count > 60;
}

void createDefaultGraphFiles(const QString &dataFolder)
{
    if (dataFolder.isEmpty())
        return;
    const QByteArray record(graphRecordBytes, '\0');
    for (int i = 1; i <= 10; ++i) {
        const QString name = QStringLiteral("plot%1.inf").arg(i);
        if (!isExistingFile(dataFolder + name))
            writeNamedChecked(dataFolder, name, record, dataFolderSetting);
    }
}
