/*
 * Turns a history read's result code, or a download's failure text, into the note the graphs
 * window shows. Both notes end with the same advice when the files come over the internet, so a
 * failed read and a failed download both point the user to the address.
 */
#include "sidewindows/historynote.h"

#include "sidewindows/historyfiles.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Shared by both notes, so the advice on the internet address reads the same whichever step
// failed.
const QString overInternetHow = QStringLiteral(
    "The files are downloaded from the address under \"Data over internet\": check it, or untick the box and press "
    "\"Set location of CRV's data files\" to read them from a folder.");
} // namespace

QString historyAbsentNote(const QString &dataFolder, int readResult, bool overInternet)
{
    if (readResult == historyReadOk)
        return QString();
    // The note names the data file alone, since the result code it explains comes from reading
    // that file.
    const QString name = QString::fromLatin1(historyDataName);
    // An empty folder reads beside the program's working folder: say which.
    const QFileInfo file(dataFolder + name);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    QString what;
    switch (readResult) {
    case historyFileNotFound:
        what = dataFolder.isEmpty()
            ? QStringLiteral("No history files were found: no data folder has been chosen yet, and there is no "
                             "%1 in %2.")
                  .arg(name, folder)
            : QStringLiteral("No history files were found: there is no %1 in %2.").arg(name, folder);
        break;
    case historyAccessDenied:
        what = QStringLiteral("The history file %1 in %2 cannot be read.").arg(name, folder);
        break;
    case historyFileTooShort:
        what = QStringLiteral("The history file %1 in %2 is not a complete history file.").arg(name, folder);
        break;
    // Any other code is shown by its number, e.g. result 13 gives "(error 13)".
    default:
        what = QStringLiteral("The history file %1 in %2 cannot be read (error %3).").arg(name, folder).arg(readResult);
        break;
    }
    const QString how = overInternet
        ? overInternetHow
        : QStringLiteral("Press \"Set location of CRV's data files\" and choose any file in the weather station "
                         "program's data folder.");
    // The problem and the remedy go on separate lines.
    return what + QLatin1Char('\n') + how;
}

QString historyDownloadNote(const QString &why)
{
    return QStringLiteral("The history files could not be downloaded: %1").arg(why) + QLatin1Char('\n')
        + overInternetHow;
}
