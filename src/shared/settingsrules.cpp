/*
 * Decides where the settings files live, opens them into the globals viewerIni and screenIni,
 * picks the first custom-tags folder, and converts typed limits between units. Every conversion
 * ends in toField, which turns a double into an int without overflow.
 */
#include "shared/settingsrules.h"

#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "shared/viewerstate.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

StoreLocation settingsStoreLocation(const QString &programFolder)
{
    // Only the marker's existence counts; its content is never read. programFolder is joined with
    // the names without a separator, so it must already end in one.
    if (QFile::exists(programFolder + QLatin1String(localSettingsMarker)))
        return {programFolder + QLatin1String(viewerIniName), programFolder + QLatin1String(screenIniName)};
    return {profilePath(QLatin1String(viewerIniName)), profilePath(QLatin1String(screenIniName))};
}

void openSettingsStores(const QString &programFolder)
{
    // The stores live until the program ends; reopening (tests create the
    // main window more than once) replaces them.
    static std::unique_ptr<IniFile> viewerStore;
    static std::unique_ptr<IniFile> screenStore;
    const StoreLocation where = settingsStoreLocation(programFolder);
    // Each assignment frees the previous store, and viewerIni and screenIni are repointed right
    // after.
    viewerStore = std::make_unique<IniFile>(where.viewer);
    screenStore = std::make_unique<IniFile>(where.screen);
    viewerIni = viewerStore.get();
    screenIni = screenStore.get();
}

QString startCustomFolder(const IniFile &ini, const QString &programFolder)
{
    const QString stored = ini.readString(QStringLiteral("customfile"), QStringLiteral("location"));
    if (!stored.isEmpty())
        return stored;
    const QString record = ini.readString(QStringLiteral("clientrawfile"), QStringLiteral("location"));
    if (!record.isEmpty()) {
        const QString folder = folderPart(record);
        if (!folder.isEmpty())
            return folder;
    }
    return programFolder;
}

namespace {
int toField(double v)
{
    if (std::isnan(v))
        return 0;
    // Clamping to the int range before rounding keeps the rounded value in range. NaN is caught
    // first, since clamp would pass it through. For example, 2.5 gives 2 and 1e12 gives INT_MAX.
    return int(std::clamp<qint64>(roundHalfEven(std::clamp(v, double(INT_MIN), double(INT_MAX))), INT_MIN, INT_MAX));
}
} // namespace

int temperatureLimitInUnit(int value, bool fromCelsius, bool toCelsius)
{
    if (fromCelsius == toCelsius)
        return value;
    return toField(toCelsius ? celsiusFromFahrenheit(value) : fahrenheitFromCelsius(value));
}

int windLimitInUnit(int value, WindUnit from, WindUnit to)
{
    if (from == to)
        return value;
    // Beaufort's scales beside the trend are in knots.
    return toField(liveWindInUnit(value / liveWindInUnit(1, from), to));
}
