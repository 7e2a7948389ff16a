#pragma once

#include "sidewindows/historychart.h"

#include <QString>

#include <optional>

// Texts of the graphs window's cursor readouts, from a value read back from
// a chart.

// The live display's fixedText (right-aligned in at least two characters,
// no minus sign before a zero); "---" for a value that is not a number.
QString graphNumber(double v, int decimals);
QString graphBaroText(double v, BaroUnit unit);
QString graphWindText(double v, WindUnit unit);
QString graphTempText(double v, bool fahrenheit);
QString graphRainText(double v, bool inches);
// "Heat" from 20 (68 when not in Celsius) on, else "Windchill".
QString graphChillCaption(double v, bool celsius);
// The hour of time index t, when 0 < t <= 44640 (t rounded half to even).
std::optional<QString> graphHourText(const THistoryRecord &data, double t);
