/*
 * Resolves the program's folders: the executable's folder (or a test override), the config folder
 * under XDG_CONFIG_HOME, and the folder part of a path. Every folder it returns ends in "/".
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString executableFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return withSlash(QCoreApplication::applicationDirPath());
}

void setExecutableFolderOverride(const QString &folder)
{
    // An empty folder clears the override, and executableFolder() falls back to the application's
    // folder.
    overrideFolder() = folder.isEmpty() ? QString() : withSlash(folder);
}

QString configFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    const QString folder = withSlash(base) + QStringLiteral("skyglass/");
    QDir().mkpath(folder);
    return folder;
}

QString profilePath(const QString &fileName)
{
    // Any separator, "/" or "\", marks a path.
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return fileName;
    return configFolder() + fileName;
}

QString folderPart(const QString &path)
{
    // For "a\b/c.ini" cut is 3, giving "a\b/"; for "c.ini" it is -1.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.left(cut + 1);
}
