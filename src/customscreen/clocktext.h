#pragma once

#include <QString>

// The clock shows the desktop's long time format without the time zone:
// the zone field goes together with the blanks, brackets and commas that
// set it off ("H:mm:ss (t)" becomes "H:mm:ss", "t HH:mm:ss" becomes
// "HH:mm:ss"). Quoted text, such as an hour unit, stays as it is.
QString timeFormatWithoutZone(const QString &format);
