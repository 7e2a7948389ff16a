#pragma once

#include "customscreen/tagexchange.h"

#include <QString>
#include <QtGlobal>

// State of the custom screen that outlives its window: refilled at every
// creation of the window before anything reads it.

// Names this screen in the settings file ("client").
extern QString screenId;
extern TagSlots tagSlots;
// The web panel's address.
extern QString webAddress;
// Refreshes run while a picture's reload option was on; see countReload.
extern qint32 imageReloadCount;
// The slot, 1 to 24, the tag picker's next choice serves; 0 until one is chosen.
extern qint16 pickerSlot;

// "custom viewclient": every key of the screen but the background picture's.
QString customViewSection();
// "custom screenclient": the background picture's key only.
QString customScreenSection();
