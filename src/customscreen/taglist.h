#pragma once

#include <QString>
#include <QStringList>

// The station program's tag vocabulary as the picker offers it: headings,
// notes and one line per tag, each tag line beginning with its tag. Only the
// names matter to this program; the station program evaluates them.

// The lines of the list, read once from the program's resources.
const QStringList &tagListLines();

// The tag a line of the list offers: the line up to and including the first
// "%" from its second character on; the first character is not examined.
// Empty for a line shorter than two characters or without such a "%", so a
// heading, an empty line or an underline gives the empty tag.
QString tagFromLine(const QString &line);

// The line that typed text jumps to in the list: the first from `from` on,
// wrapping round, whose tag begins with the text, the leading "%" of the tag
// needing no typing; then, when no tag does, the first whose line begins with
// it (a heading). Letters match in either case. -1 when no line matches.
int lineForTypedText(const QStringList &lines, const QString &typed, int from);

// The one tag that takes a report file's name typed by the user.
inline constexpr const char *metarReportTag = "%metar/report=%";
// The tag of a label that shows only its own texts, a title.
inline constexpr const char *ownLabelTag = "%customscreenownlabelusethistag%";
