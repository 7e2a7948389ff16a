#pragma once

#include <QString>
#include <QtGlobal>

// Number and compass texts of the live display, the tray hint and the
// screen-saver line.

// x with d decimals and "." as the point, at least two characters wide
// (a shorter text gets leading blanks). A value that rounds to zero has no
// minus sign.
QString fixedText(double x, int decimals);
// An integer written plainly.
QString intText(qint64 n);

// The three-character compass point for a direction in degrees ("  N",
// "NNE", ...), by the direction / 22.5 rounded half to even; "???" outside.
QString compassText(double degrees);
// The index that compass point uses: direction / 22.5 rounded half to even.
qint64 compassIndex(double degrees);

// Beaufort number of a speed in knots, from the whole miles per hour it makes.
int beaufortNumber(double knots);

// The wind units the settings window offers.
enum class WindUnit { Knots, Mph, Kmh, Ms, Beaufort };
// A speed in knots in the chosen unit (Beaufort shows knots on the needle
// scales; its own number comes from beaufortNumber).
double windInUnit(double knots, WindUnit unit);
// The unit's short text: "kts", "mph", "kmh" or "m/s" (Beaufort shows knots).
QString windUnitText(WindUnit unit);
