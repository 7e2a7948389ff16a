#include "customscreen/customstate.h"

QString screenId;
TagSlots tagSlots;
QString webAddress;
qint32 imageReloadCount = 0;
qint16 pickerSlot = 0;

// Formed anew at every access, as the identifier may change between openings.
QString customViewSection()
{
    return QStringLiteral("custom view") + screenId;
}

QString customScreenSection()
{
    return QStringLiteral("custom screen") + screenId;
}
