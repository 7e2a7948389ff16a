#pragma once

#include "shared/displaytexts.h"

#include <QString>
#include <QtGlobal>

class IniFile;

// State that every window shares for the whole run. It knows no window:
// what only the main window's folder uses lives in viewer/mainstate.h.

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

// Station height in feet, for the cloud base.
extern qint32 seaLevelFeet;
// Result of the last file operation made without raising; the graphs
// window's note on missing history files reads it.
extern int lastIoResult;

// The units ticked in the settings window, kept current by it the moment a
// unit button changes, so the other windows need not know its controls.
struct TickedUnits
{
    enum class Baro { Hpa, Mb, Kpa, Inches };
    WindUnit wind = WindUnit::Knots;
    bool celsius = true;
    bool rainInches = false;
    Baro baro = Baro::Hpa;
};
extern TickedUnits tickedUnits;

// File names of the settings stores and their marker.
inline constexpr const char *viewerIniName = "crvviewer.ini";
inline constexpr const char *screenIniName = "crvscreen.ini";
inline constexpr const char *localSettingsMarker = "localsettings.txt";
