#pragma once

#include "shared/displaytexts.h"

#include <QString>
#include <QtGlobal>

class IniFile;
class Tmainform;
class TFormunits;
class TFormgraphs;

// State of the viewer that the main window, the settings window and the
// later windows share for the whole run.

// The viewer settings ("crvviewer.ini") and the screen-saver store ("crvscreen.ini").
extern IniFile *viewerIni;
extern IniFile *screenIni;

// The executable's folder, ending in "/".
extern QString programFolder;
// Where the custom screen's request and answer files live, ending in a separator.
extern QString customFolder;
// The station program's data-file folder ([graphs] "datalocation"), loaded
// when the graphs or lightning window shows; ends in a separator or is empty.
extern QString dataFolder;

// Record file and the five bookmarks' record files, full names.
extern QString clientrawPath;
extern QString bookmarkPath1;
extern QString bookmarkPath2;
extern QString bookmarkPath3;
extern QString bookmarkPath4;
extern QString bookmarkPath5;
// Bookmark n's record file, n from 1 to 5.
QString &bookmarkPath(int n);

// Station height in feet, for the cloud base.
extern qint32 seaLevelFeet;
// The download is paused while the address is being edited.
extern bool httpPaused;
// A bookmark button was pressed in this run.
extern bool bookmarkChosen;
// Result of the last file operation made without raising; the graphs
// window's note on missing history files reads it.
extern int lastIoResult;

extern Tmainform *mainform;
extern TFormunits *Formunits;
// Created hidden at start, after the main window; null until then.
extern TFormgraphs *Formgraphs;

// File names of the settings stores and their marker.
inline constexpr const char *viewerIniName = "crvviewer.ini";
inline constexpr const char *screenIniName = "crvscreen.ini";
inline constexpr const char *localSettingsMarker = "localsettings.txt";
