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

// The one tag that takes a report file's name typed by the user.
inline constexpr const char *metarReportTag = "%metar/report=%";
// The tag of a label that shows only its own texts, a title.
inline constexpr const char *ownLabelTag = "%customscreenownlabelusethistag%";
