#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where stored window and child geometry may land. Only a damaged or
// hand-edited settings file holds a size no screen can show, and such a size
// costs memory in proportion to its area (a 32767-pixel window, a web panel
// of two thousand million pixels), so every stored size and position passes
// through here before it reaches a widget.
namespace ScreenFit {

// The available area (without panels and docks) of the screen that holds
// most of rect, or of the primary screen when rect lies on none.
QRect availableAreaFor(const QRect &rect);

// The largest available width and height over all screens: the bound of a
// stored child size (a panel, picture, label or clock), which may lie in a
// scrolled area but never needs to be larger than a screen.
QSize largestAvailableSize();

// A window's stored rectangle (without its frame) made to fit: with
// canShrink its size is clamped to the available area; it is then moved so
// that it lies on that area, and where it is still larger than the area
// (a fixed-size window on a small or scaled screen) its top left corner is
// kept on it, so the title bar and the tool bar can be reached.
QRect fitWindow(const QRect &wanted, bool canShrink = true);

// A stored child size clamped to largestAvailableSize(), not below zero.
QSize boundedSize(const QSize &size);

// A stored child position kept within reach: no further from the origin
// than twice the largest available screen size in either direction.
QPoint boundedPosition(const QPoint &pos);

} // namespace ScreenFit
