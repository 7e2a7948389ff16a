#pragma once

#include <QString>

// What the graphs window says over its empty charts when the history file
// could not be read: that no history was found, the file and folder it
// looked in, and how to choose the folder (or, when the files come over
// the internet, where they came from). Empty once the file was read, so
// the window goes quiet as soon as it shows data. dataFolder is as the
// window holds it, empty before a folder was chosen; readResult is the
// history read's result code.
QString historyAbsentNote(const QString &dataFolder, int readResult, bool overInternet);

// What the graphs window says when the history files could not be
// downloaded: that the download failed, why, and where the address is set.
QString historyDownloadNote(const QString &why);
