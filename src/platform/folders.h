#pragma once

#include <QString>

// The executable's folder with a trailing "/". Tests point it elsewhere.
QString executableFolder();
void setExecutableFolderOverride(const QString &folder);

// Where settings files opened by bare name live: $XDG_CONFIG_HOME/skyglass/
// (default ~/.config/skyglass/), created when missing; trailing "/".
QString configFolder();

// A bare file name placed in the config folder; a path is kept as it is.
QString profilePath(const QString &fileName);

// The folder part of a path through its last separator. Either "/" or "\"
// counts, since settings files may come from Windows. Empty when there is none.
QString folderPart(const QString &path);
