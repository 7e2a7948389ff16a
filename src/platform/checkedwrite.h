#pragma once

#include <QByteArray>
#include <QString>

// Writes of small files whose failure the user is told about in the words
// the station's users know from Windows ("Invalid filename" for a folder
// that is not there, "File access denied", "Disk full", "I/O error %d").
// Each write replaces the file whole (AtomicFile).
//
// The file is folder + name. The folder must be an existing folder given
// by an absolute path: a value copied from Windows ("C:\crvhome\") names
// none here, and nothing is ever written into the process's current folder.

// Whether the write is flushed to the disk before it replaces the file.
// Files the station program reads once and discards need no flush.
enum class WriteSync { Flush, NoFlush };

// The error code a failed write reports, 0 on success.
int writeFileUnchecked(const QString &folder, const QString &name, const QByteArray &bytes,
                       WriteSync sync = WriteSync::Flush);
// The same, raising the code's text.
void writeFileChecked(const QString &folder, const QString &name, const QByteArray &bytes,
                      WriteSync sync = WriteSync::Flush);

// The text shown for an I/O error code.
QString ioErrorMessage(int code);
