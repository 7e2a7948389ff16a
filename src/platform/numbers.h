#pragma once

#include <QString>
#include <QtGlobal>

// Number texts of records and settings: "." is the decimal point whatever
// the locale, so a station on a German desktop reads the same files.

// Strict integer conversion: optional blanks before, an optional sign, then
// decimal digits, or hexadecimal after "$" or "0x". Anything else, or a value
// outside 32 bits, raises "'%s' is not a valid integer value".
int strToInt(const QString &text);
// The same, without raising.
bool tryStrToInt(const QString &text, int &out);

// Real conversion that fails quietly: on failure the target keeps its value.
bool tryStrToFloat(const QString &text, double &target);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Values beyond the 64-bit range saturate; NaN gives 0.
qint64 roundHalfEven(double v);

// The integer a text begins with: blanks skipped, an optional sign, digits
// up to the first other character; 0 without digits; saturates at 32 bits.
int leadingInt(const QString &text);
