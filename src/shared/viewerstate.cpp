/*
 * Storage for the shared state: pointers start null, folders empty, numbers zero.
 */
#include "shared/viewerstate.h"

IniFile *viewerIni = nullptr;
IniFile *screenIni = nullptr;
QString programFolder;
QString customFolder;
QString dataFolder;
qint32 seaLevelFeet = 0;
int lastIoResult = 0;
TickedUnits tickedUnits;
