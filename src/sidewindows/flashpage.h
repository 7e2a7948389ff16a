#pragma once

#include <QByteArray>
#include <QString>

// The small HTML page through which the movie window shows a Flash movie in
// its browser control: the movie's file name in four places of an OBJECT and
// EMBED pair, 13 lines each ended by CR LF, in Windows-1252.

// The file name as it stands inside the page's double-quoted attribute
// values: ", <, > and & become entities, and characters the code page
// cannot hold (and control characters, which would break the page's lines)
// become numeric references. Blanks, backslashes and the code page's own
// letters stay as they are, so the page names the file as the user chose it.
QString flashPageText(const QString &movieFile);

QByteArray flashPage(const QString &movieFile);

// Writes the page as a whole or not at all. A failure raises AppError with
// the system's I/O error text ("File access denied", "Disk full", ...).
void writeFlashPage(const QString &pageFile, const QString &movieFile);
