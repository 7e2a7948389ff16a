#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// Where stored window and child geometry may land. Only a damaged or
// hand-edited settings file holds a size no screen can show, and such a size
// costs memory in proportion to its area (a 32767-pixel window, a web panel
// of two thousand million pixels), so every stored size and position passes
// through here before it reaches a widget.
namespace ScreenFit {

// The available area (without panels and docks) of the screen that holds
// most of rect, or of the primary screen when rect lies on none.
QRect availableAreaFor(const QRect &rect);

// Whether rect shares any part with a screen.
bool onAnyScreen(const QRect &rect);

// Whether a stored window size is one some screen could have held: at most
// twice the largest available size either way, not below zero. A layout
// stored on a larger screen is such a size; a damaged file's is not.
bool plausibleSize(const QSize &size);

// The window manager's frame around a window: the window's own once it is
// framed, before that the largest frame of a window already shown (the
// main window's, as the others open from it). Zero where nothing is framed.
QMargins frameOf(const QWidget *window);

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

// Places a window laid out at its design size (the size it has now) at its
// design position (without one, where the window system puts it, as a
// dialog centred on its parent). Where the available area of its screen,
// less the window manager's frame, is smaller than that size (a small
// screen, a scaled desktop), the window is made to fit the area and its
// content scrolls, so every control can still be reached; where the size
// fits, the window is only kept on the screen as fitWindow keeps it, and
// nothing else changes. Call once, when the window's children are all made.
void placeInReach(QWidget *window, std::optional<QPoint> designPos);

} // namespace ScreenFit
