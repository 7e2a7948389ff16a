#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// Number texts of records and settings: "." is the decimal point whatever
// the locale, so a station on a German desktop reads the same files. The
// conversions read the text where it lies (a field of a record is a view
// into the record); only a raise, or a field of more than 64 characters,
// allocates.

// Strict integer conversion: optional blanks before, an optional sign, then
// decimal digits and nothing else. No hexadecimal: "$1F" and "0x10" are as
// wrong as "abc". Anything else, or a value outside 32 bits, raises
// "'%s' is not a valid integer value".
int strToInt(QStringView text);
// The same, without raising; out is left alone on failure.
bool tryStrToInt(QStringView text, int &out);

// Real conversion that fails quietly: on failure the target keeps its value.
// Blanks around the number are allowed; the rest must be a decimal number
// (optional sign, digits, optional "." and fraction, optional exponent) that
// is finite as a double, so "inf", "nan" and "1e999" fail.
bool tryStrToFloat(QStringView text, double &target);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Values beyond the 64-bit range saturate; NaN gives 0.
qint64 roundHalfEven(double v);

// The integer a text begins with: blanks skipped, an optional sign, digits
// up to the first other character; 0 without digits; saturates at 32 bits.
int leadingInt(const QString &text);
