#pragma once

#include <QString>

class Tmainform;
class TFormunits;
class TFormgraphs;

// State that only the main window's folder uses for the whole run: the
// windows it reaches by name, the record files it reads and the download it
// pauses. The windows below know none of it; what they share with the main
// window lives in shared/viewerstate.h.

extern Tmainform *mainform;
extern TFormunits *Formunits;
// Created hidden at start, after the main window; null until then.
extern TFormgraphs *Formgraphs;

// Record file and the five bookmarks' record files, full names.
extern QString clientrawPath;
extern QString bookmarkPath1;
extern QString bookmarkPath2;
extern QString bookmarkPath3;
extern QString bookmarkPath4;
extern QString bookmarkPath5;
// Bookmark n's record file, n from 1 to 5.
QString &bookmarkPath(int n);

// The download is paused while the address is being edited.
extern bool httpPaused;
// A bookmark button was pressed in this run.
extern bool bookmarkChosen;
