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

// What a write does with a symbolic link in the file's place: replace the
// file it points to, or replace the link by a file of the folder. A folder
// another program writes too (a share) may hold a link planted to aim the
// write at a file elsewhere.
enum class AtLink { Follow, Replace };

// The error code a failed write reports, 0 on success.
int writeFileUnchecked(const QString &folder, const QString &name, const QByteArray &bytes,
                       WriteSync sync = WriteSync::Flush, AtLink atLink = AtLink::Follow);
// The same, raising the code's text.
void writeFileChecked(const QString &folder, const QString &name, const QByteArray &bytes,
                      WriteSync sync = WriteSync::Flush, AtLink atLink = AtLink::Follow);

// The text shown for an I/O error code.
QString ioErrorMessage(int code);
