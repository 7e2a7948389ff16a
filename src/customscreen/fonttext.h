#pragma once

#include "fontdescription.h"

#include <QString>

// The one-line text form of a label font in the custom screen's settings:
// colour, height, name, pitch, pixels per inch, size and four style letters
// (bold, italic, underline, strike-out as "y" or "n"), separated by one blank.

// The text of a font; the size written is the one its height gives.
QString FontToStr(const FontDescription &font);

// Decodes a font text into scratch. Only the attributes the text reaches are
// overwritten, so scratch must be kept from one decoding to the next. An
// empty text changes nothing. A face name is read as up to four words: the
// joining ends at the first word that is a single digit, which is taken as
// the pitch. A name of five or more words, or a text that ends before the
// pitch, leaves pitch, pixels per inch, size and style as they were.
// A malformed number raises "'%s' is not a valid integer value", after the
// attributes before it have been set.
void StrToFont(const QString &text, FontDescription &scratch);

// The part of text before the first separator, removed from text together
// with the separator; all of text, leaving it empty, when there is none.
QString nextToken(const QString &separator, QString &text);

// Appends "y" for true, "n" for false.
void appendYN(bool flag, QString &text);
