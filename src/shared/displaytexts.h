#pragma once

#include "shared/units.h"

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

// The wind unit's short text: "kts", "mph", "kmh" or "m/s" (Beaufort shows knots).
QString windUnitText(WindUnit unit);
