#include "platform/autostart.h"

#include "platform/apperror.h"
#include "platform/atomicfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // A launcher reads the entry line by line: a line break in the path would
    // end the Exec line and start a line of the path's choosing.
    if (m_program.contains(QLatin1Char('\n')) || m_program.contains(QLatin1Char('\r')))
        throw AppError(QStringLiteral("The program cannot be started with the desktop session: its path holds a "
                                      "line break, which an autostart entry cannot carry safely. Move the program "
                                      "to a folder whose name has no line break.\n\n%1")
                           .arg(m_program));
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
    if (QString error; !AtomicFile::writeWhole(path, entry, &error))
        throw AppError(error);
}
