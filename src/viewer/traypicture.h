#pragma once

#include <QImage>
#include <QLine>
#include <QString>

// The 16 x 16 tray picture: a live number on a light blue ground, with a
// tick at the edge for the wind direction when it shows the speed.

// The tick for a compass index (0 to 16), in picture coordinates; a null
// line for any other index.
QLine directionTick(qint64 index);

struct TrayPicture
{
    QString text;           // the number to show
    int pointSize = 7;      // font size in points
    bool tick = false;      // draw the direction tick
    qint64 tickIndex = -1;  // its compass index
};

// Draws the picture at size x size pixels (16 is the picture's own size;
// larger sizes scale the drawing, so the tray gets it crisp at its real size).
QImage drawTrayPicture(const TrayPicture &p, int size = 16);
