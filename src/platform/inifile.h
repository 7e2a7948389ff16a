#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// A settings file with the semantics of the Windows profile functions, which
// settings files copied from Windows rely on: section and key names compared
// without regard to case; every read and write goes to the file, so two
// stores on one file, or another program, never see stale values (a read
// looks at the file's identity and reads it again when that changed, or
// when it changed too lately to be sure; a version is split only once);
// values read back trimmed and at most 2047 characters long; lines it does
// not touch are kept as they are; a write replaces the file atomically.
//
// Only a regular file of at most maxFileBytes is read: a FIFO would hang the
// start, a link to /dev/zero never ends, and no real settings file comes
// near the bound. Such a file reads as empty and is never written over,
// and no write takes a file past the bound.
class IniFile
{
public:
    explicit IniFile(QString fileName);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    const QString &fileName() const { return m_fileName; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // The default for a missing, empty or malformed value; "0x" reads as hexadecimal.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;

    // Raises "Unable to write to %s: <why>" when the file cannot be written. A value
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
    static constexpr qint64 maxFileBytes = 1024 * 1024;

    // Why the file is not read, in words for the user; empty when it is
    // missing or read normally.
    QString fault() const;

    // Collects the writes of one window into one replacement of the file: on
    // slow storage (a network share) a sync per key froze the window for
    // seconds. Reads while a batch is open see the pending values. Batches
    // nest; the outermost one writes. commit() raises "Unable to write to %s"
    // when the file cannot be written, and then nothing of the batch is
    // written. A batch left by an exception writes what it holds, as separate
    // writes would have done before the error.
    class Batch
    {
    public:
        explicit Batch(IniFile &file);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        void commit();

    private:
        IniFile *m_file;
        bool m_done = false;
    };

private:
    struct Parsed;
    struct Cache;
    // The file's bytes as they are now, read again only when it changed.
    Parsed &current() const;
    QByteArray load(bool *readable = nullptr) const;
    void store(const QByteArray &content, bool readable);
    void endBatch(bool raise);
    // "Unable to write to %s" with the file's name, and why.
    QString unableToWrite(const QString &reason) const;
    QString notStoredReason() const;
    // Replaces the file with content; the refusal's text, empty on success.
    QString writeWhole(const QByteArray &content) const;

    QString m_fileName;
    int m_batchDepth = 0;
    // Inside a batch, whether the file's content was taken in (the content
    // is in the cache), whether it was readable and whether a write changed it.
    mutable bool m_batchLoaded = false;
    mutable bool m_batchReadable = true;
    bool m_batchDirty = false;
    std::unique_ptr<Cache> m_cache;
};
