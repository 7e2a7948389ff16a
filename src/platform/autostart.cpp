#include "autostart.h"

#include "apperror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

Autostart::Autostart(QString programPath)
    : m_program(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(programPath))
{
}

QString Autostart::entryPath() const
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart/skyglass.desktop");
}

bool Autostart::isAutostart() const
{
    return QFile::exists(entryPath());
}

QString Autostart::execLine(const QString &programPath)
{
    // Inside double quotes the format wants ", `, $ and \ escaped by a
    // backslash; field codes make a literal % into %%. Then the value, as a
    // string of the key file, escapes each backslash once more.
    QString quoted;
    for (QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted;
}

void Autostart::setAutostart(bool on)
{
    const QString path = entryPath();
    if (!on) {
        if (QFile::exists(path) && !QFile::remove(path))
            throw AppError(QStringLiteral("Unable to remove %1").arg(path));
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray entry = QByteArray("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Skyglass\n"
                                        "Comment=Live weather station viewer\n"
                                        "Exec=")
        + execLine(m_program).toUtf8()
        + "\n"
          "Terminal=false\n"
          "X-GNOME-Autostart-enabled=true\n";
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(entry) != entry.size() || !f.commit())
        throw AppError(QStringLiteral("Unable to write to %1").arg(path));
}
