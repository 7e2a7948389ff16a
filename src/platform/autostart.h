#pragma once

#include <QString>

// Start with the desktop session: an XDG autostart entry in
// $XDG_CONFIG_HOME/autostart/ that runs this program.
class Autostart
{
public:
    // The entry's file; the program's own path unless a test names another.
    explicit Autostart(QString programPath = {});

    QString entryPath() const;
    bool isAutostart() const;
    // Writes or removes the entry; raises with a clear text when it cannot.
    void setAutostart(bool on);

    // The Exec value for a program path: always in double quotes, with the
    // characters the desktop-entry format reserves escaped, so paths with
    // blanks, quotes, "$", "`", "\" or "%" run as they are.
    static QString execLine(const QString &programPath);

private:
    QString m_program;
};
