#pragma once

#include <QByteArray>
#include <QImage>

// The lightning plot's background: a black disc of radius 196 centred at
// (197, 198) on light grey, six green range rings, twelve green spokes every
// 30 degrees with white bearing labels at their ends (360 at the top) and
// white ring labels from the second ring inward. 396 x 396 pixels.
QImage polarBackground();

// A Windows bitmap of 16 bits a pixel, 5-5-5, bottom-up, as the background
// has always been stored. Qt would write such an image as 24 bits.
QByteArray windowsBitmap555(const QImage &image);
