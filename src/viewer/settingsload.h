#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class IniFile;

// Reads settings for a loading handler. A malformed number does not end the
// loading: that key takes its default, its message is kept, and report()
// shows all of them once at the end, so one bad value can neither stop the
// later keys from loading nor lead a later save to overwrite them.
class SettingsLoad
{
public:
    explicit SettingsLoad(const IniFile &ini);

    QString text(const QString &section, const QString &key) const;
    // Exactly "yes" is ticked.
    bool flag(const QString &section, const QString &key) const;
    // Empty gives nothing; a malformed value is noted and gives nothing.
    std::optional<int> integer(const QString &section, const QString &key);
    // The same with a default for both cases.
    int integer(const QString &section, const QString &key, int defaultValue);

    // Notes a problem found by the caller.
    void note(const QString &message) { m_messages.append(message); }
    const QStringList &messages() const { return m_messages; }
    // Shows the collected messages in one report, if any, once the event
    // loop runs again: a loading handler may run inside a window's showing.
    void report();

private:
    const IniFile &m_ini;
    QStringList m_messages;
};
