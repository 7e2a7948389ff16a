#pragma once

#include <QFont>
#include <QIcon>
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

    bool operator==(const TrayPicture &) const = default;
};

// Draws the picture at size x size pixels (16 is the picture's own size;
// larger sizes draw the same design finer, so the tray gets it crisp at its
// real size). A text too wide or too tall for the picture at its point size
// is drawn smaller and tighter until all of its ink lies inside.
QImage drawTrayPicture(const TrayPicture &p, int size = 16);

// The font the text is drawn with at size pixels, in picture coordinates
// (pixel sizes of the 16 x 16 design): the point size asked for where the
// text fits, else the largest smaller one that fits.
QFont trayPictureFont(const TrayPicture &p, int size = 16);

// The picture as the tray icon: drawn afresh for each size a tray asks for,
// at 1 and at the screen's device pixel ratio, each pixmap marked with its
// ratio, so a scaled desktop never gets a small picture blown up.
QIcon trayPictureIcon(const TrayPicture &p, qreal devicePixelRatio);
