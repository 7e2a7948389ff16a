#pragma once

#include <QByteArray>
#include <QString>

// A settings file with the semantics of the Windows profile functions, which
// settings files copied from Windows rely on: section and key names compared
// without regard to case; every read and write goes to the file (no cache,
// so two stores on one file, or another program, never see stale values);
// values read back trimmed and at most 2047 characters long; lines it does
// not touch are kept as they are; a write replaces the file atomically.
class IniFile
{
public:
    explicit IniFile(QString fileName);

    const QString &fileName() const { return m_fileName; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // The default for a missing, empty or malformed value; "0x" reads as hexadecimal.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;

    // Raises "Unable to write to %s" when the file cannot be written. A value
    // holding CR or LF is refused before the file is touched, with a message
    // that names the key.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);

    // The value of a key in a file's bytes, as readString gives it; pure, for
    // callers and tests that hold the bytes already.
    static bool lookup(const QByteArray &content, const QString &section, const QString &key, QString &value);
    // The bytes of a file after writing one key.
    static QByteArray withValue(const QByteArray &content, const QString &section, const QString &key,
                                const QString &value);

    static constexpr int maxValueLength = 2047;

private:
    QByteArray load(bool *readable = nullptr) const;

    QString m_fileName;
};
