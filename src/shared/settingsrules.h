#pragma once

#include "shared/units.h"

#include <QString>

class IniFile;

// Where the two settings stores live: beside the program when the marker
// "localsettings.txt" is there, otherwise in the user's config folder.
struct StoreLocation
{
    QString viewer;
    QString screen;
};
StoreLocation settingsStoreLocation(const QString &programFolder);

// Opens viewerIni and screenIni where settingsStoreLocation puts them.
void openSettingsStores(const QString &programFolder);

// The custom-tags folder at start: the stored folder; else the folder of the
// record file; else the program folder. Every value ends in a separator.
QString startCustomFolder(const IniFile &ini, const QString &programFolder);

// A limit or graph range typed in one unit, in another: the whole number its
// field holds, halves to even, kept within what the field can hold.
int temperatureLimitInUnit(int value, bool fromCelsius, bool toCelsius);
int windLimitInUnit(int value, WindUnit from, WindUnit to);
