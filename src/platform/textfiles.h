#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Small file operations of the record sources.

// The first line of an open file, up to (not including) its first CR or LF.
// Reads no further than needed, and never more than maxLength bytes.
QByteArray firstLine(QFile &file, qint64 maxLength = 65536);

// Opens path for reading only when it is a regular file. A FIFO would block
// the window in open(), and a device (a link to /dev/zero) never ends; both
// count as missing, as do folders. Never blocks.
bool openRegularFile(QFile &file, const QString &path);
// Whether path is a regular file (through links), the only kind polled.
bool isRegularFile(const QString &path);

// Why path is no file to poll, in a few lower-case words for a caption:
// "file not found", "is a folder", "not a regular file"; empty for a
// regular file.
QString pollProblem(const QString &path);

// Replaces target with a copy of source. The copy is written beside the
// target and renamed over it, so a reader never sees half a file; the source
// is only read, and a target that is the source itself is left alone.
// The copy goes in chunks; a source that is not a regular file, or larger
// than maxBytes, is not copied and the old target stays. On failure *error
// (when given) says why: "Unable to write to <target>: <reason>".
inline constexpr qint64 maxCopyBytes = 16 * 1024 * 1024;
bool replaceWithCopy(const QString &source, const QString &target, qint64 maxBytes = maxCopyBytes,
                     QString *error = nullptr);

// The text shown for a failed file operation made with checking on, by the
// usual system error texts ("File not found", "File access denied", ...).
QString ioErrorText(const QFile &file);
