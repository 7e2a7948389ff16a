/*
 * Defines the globals the windows share: pointers to the main, units and graphs windows, the
 * record file's path, five bookmark paths and two flags.
 */
#include "viewer/mainstate.h"

Tmainform *mainform = nullptr;
TFormunits *Formunits = nullptr;
TFormgraphs *Formgraphs = nullptr;
QString clientrawPath;
QString bookmarkPath1;
QString bookmarkPath2;
QString bookmarkPath3;
QString bookmarkPath4;
QString bookmarkPath5;
bool httpPaused = false;
bool bookmarkChosen = false;

QString &bookmarkPath(int n)
{
    switch (n) {
    case 1:
        return bookmarkPath1;
    case 2:
        return bookmarkPath2;
    case 3:
        return bookmarkPath3;
    case 4:
        return bookmarkPath4;
    // Any n other than 1 to 4, such as 0 or 6, gets bookmark 5's path.
    default:
        return bookmarkPath5;
    }
}
