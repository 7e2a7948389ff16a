#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file so that a reader, a crash or a full disk leaves either the
// old file whole or the new one whole. The bytes go to a temporary file
// beside the target, and only when every byte was taken by the file system
// and flushed is it renamed over the target.
//
// QSaveFile is not used: on Qt 6.4 its commit() reported success after a
// buffered flush had failed with ENOSPC, and renamed the empty or partial
// temporary over a good file. Here each write is unbuffered and its count
// checked, and the size on disk is compared before the rename.
//
// An existing target that is read-only (no write permission bit, or not
// writable by this user) is not replaced: open() fails with EACCES, or
// EROFS where the file system is read-only.
class AtomicFile
{
public:
    explicit AtomicFile(QString target);
    ~AtomicFile(); // a write that was not committed leaves no trace
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    const QString &target() const { return m_target; }

    // Whether commit() flushes the data to the disk before the rename (the
    // default). Files that another program reads once and discards (request
    // files) skip it: on a network share each flush costs a round trip. The
    // replacement stays atomic either way.
    void setSync(bool sync) { m_sync = sync; }

    // Whether a symbolic link in the target's place is followed, so that its
    // destination is replaced (the default: a settings file kept in a synced
    // folder stays a link), or is itself replaced by the new file, so that a
    // link planted in a folder another program writes aims no write elsewhere.
    void setFollowLinks(bool follow) { m_followLinks = follow; }

    // Creates the temporary beside the target.
    bool open();
    // False once any write has failed; later writes are not attempted.
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    qint64 written() const { return m_written; }
    // Makes the new file the target. On failure the target is as it was and
    // the temporary is gone.
    bool commit();
    // Drops the new file; the target is as it was.
    void discard();
    // Why the last step failed: "Unable to write to <target>: <reason>".
    QString errorString() const { return m_error; }
    // The system's error number of the last failed step; 0 when it had none.
    int systemError() const { return m_systemError; }

    // Whether an existing target is a file that may not be replaced: one
    // without write permission for this user or its owner, or one on a file
    // system mounted read-only. *file (when given) gets the file's full
    // name, a link's destination for a link.
    enum class ReadOnly { No, File, FileSystem };
    static ReadOnly readOnly(const QString &target, QString *file = nullptr);

    // The reason a write failed with the system's error err, in the words
    // that follow "Unable to write to <file>: " ("disk full", "is a folder",
    // "read-only file system", else the system's own text).
    static QString reason(int err);

    // One whole replacement; on failure *error (when given) says why.
    static bool writeWhole(const QString &target, const QByteArray &bytes, QString *error = nullptr);

    // Removes temporaries of this class that a killed process left beside
    // target. Only those older than minAgeSeconds: another running instance
    // may be writing one right now.
    static int removeStaleTemporaries(const QString &target, int minAgeSeconds = 300);
    // Whether fileName is the name of one of target's temporaries.
    static bool isTemporaryOf(const QString &fileName, const QString &target);
    // Removes, in one folder, the temporaries of every target written there,
    // under the same rule of age. A relative or empty folder is left alone.
    static int removeStaleTemporariesIn(const QString &folder, int minAgeSeconds = 300);
    // Whether fileName has the shape of a temporary of this class.
    static bool isTemporary(const QString &fileName);

private:
    // why, when given, stands for the reason err would give.
    void fail(int err, const QString &why = QString());

    QString m_target;
    QByteArray m_path;      // the file actually replaced (a symbolic link's destination)
    QByteArray m_tempPath;
    int m_fd = -1;
    qint64 m_written = 0;
    bool m_failed = false;
    QString m_error;
    int m_systemError = 0;
    bool m_sync = true;
    bool m_followLinks = true;
};
