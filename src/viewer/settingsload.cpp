/*
 * Wraps an IniFile for one loading pass. Reads go through text(), and integers are parsed
 * strictly. A parse failure becomes a collected message instead of an escaping AppError, so the
 * caller keeps loading. report() then hands every collected message to reportError in one deferred
 * call and empties the list.
 */
#include "viewer/settingsload.h"

#include "platform/apperror.h"
#include "platform/inifile.h"
#include "platform/numbers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

SettingsLoad::SettingsLoad(const IniFile &ini)
    : m_ini(ini)
{
}

QString SettingsLoad::text(const QString &section, const QString &key) const
{
    return m_ini.readString(section, key);
}

bool SettingsLoad::flag(const QString &section, const QString &key) const
{
    return text(section, key) == QLatin1String("yes");
}

std::optional<int> SettingsLoad::integer(const QString &section, const QString &key)
{
    const QString t = text(section, key);
    // An empty or absent value is not a fault: it gives nothing and leaves no message, so only
    // text that fails to parse is reported.
    if (t.isEmpty())
        return std::nullopt;
    try {
        return strToInt(t);
    } catch (const AppError &e) {
        note(QStringLiteral("%1 (%2, section \"%3\", key \"%4\")")
                 .arg(e.message(), QFileInfo(m_ini.fileName()).fileName(), section, key));
        return std::nullopt;
    }
}

int SettingsLoad::integer(const QString &section, const QString &key, int defaultValue)
{
    return integer(section, key).value_or(defaultValue);
}

void SettingsLoad::report()
{
    if (m_messages.isEmpty())
        return;
    const QString text = m_messages.join(QLatin1Char('\n'))
        + QStringLiteral("\n\nThe default is used for each of these settings; the others were loaded.");
    m_messages.clear();
    QTimer::singleShot(0, qApp, [text] { reportError(text); });
}
