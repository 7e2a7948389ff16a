#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Small file operations of the record sources.

// The first line of an open file, up to (not including) its first CR or LF.
// Reads no further than needed, and never more than maxLength bytes.
QByteArray firstLine(QFile &file, qint64 maxLength = 65536);

// Replaces target with a copy of source. The copy is written beside the
// target and renamed over it, so a reader never sees half a file; the source
// is only read, and a target that is the source itself is left alone.
bool replaceWithCopy(const QString &source, const QString &target);

// The text shown for a failed file operation made with checking on, by the
// usual system error texts ("File not found", "File access denied", ...).
QString ioErrorText(const QFile &file);
