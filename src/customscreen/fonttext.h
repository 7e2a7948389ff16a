#pragma once

#include "customscreen/fontdescription.h"

#include <QString>

// The one-line text form of a label font in the custom screen's settings:
// colour, height, name, pitch, pixels per inch, size and four style letters
// (bold, italic, underline, strike-out as "y" or "n"), separated by one blank.

// The text of a font; the size written is the one its height gives.
QString FontToStr(const FontDescription &font);

// Decodes a font text into scratch. Only the attributes the text reaches are
// overwritten, so scratch must be kept from one decoding to the next. An
// empty text changes nothing. A text of seven or more fields is read from
// the right when its fourth field from the end is an integer: the last four
// are pitch, pixels per inch, size and styles, and the name is everything
// between the height and the pitch. Any other text is read from the left, its name as up to four words ending at the first
// one-digit word (the pitch); one that ends before the pitch, or whose
// pitch is no integer, leaves pitch, pixels per inch, size and style as
// they were. A malformed number raises "'%s' is not a valid integer value",
// pixels per inch of 0 or less "'%s' is not a valid pixels-per-inch value",
// after the attributes before it have been set.
void StrToFont(const QString &text, FontDescription &scratch);

// The part of text before the first separator, removed from text together
// with the separator; all of text, leaving it empty, when there is none.
QString nextToken(const QString &separator, QString &text);

// Appends "y" for true, "n" for false.
void appendYN(bool flag, QString &text);
