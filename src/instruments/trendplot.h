#pragma once

#include <QRectF>

#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>

class QColor;
class QPainter;

// What the two trend widgets share: their numbered channels, how a value
// finds its height in a channel's range, and the sunken panel they are drawn
// on. The mini trend places samples by clock time, the trend recorder by
// record number; only this part is common to both.
namespace trendplot {

// The range ordered low to high; an empty or non-finite one widens to a unit
// interval around its finite end, so positions never divide by zero.
std::pair<double, double> orderedRange(double from, double to);

// Where v lies in [lo, hi] as a fraction (0 at lo, 1 at hi), not clamped;
// infinities give +-1e9 so a clip rectangle still cuts them; NaN gives NaN.
double rangeFraction(double v, double lo, double hi);

// Draws a sunken bevel and fills the inside; returns the inside rectangle.
QRectF drawSunkenPanel(QPainter &p, const QRectF &outer, const QColor &fill);

// NaN equals NaN here, so a missing value given twice repaints nothing.
inline bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}
template <class T>
bool same(const T &a, const T &b)
{
    return a == b;
}

// Callers number the channels from 1; a number out of range finds none.
template <class Channel, std::size_t N>
Channel *channelAt(Channel (&channels)[N], int number)
{
    return number >= 1 && std::size_t(number) <= N ? &channels[number - 1] : nullptr;
}

// A setting of channel `number`, or `none` when there is no such channel.
template <class Channel, std::size_t N, class T>
T readChannel(const Channel (&channels)[N], int number, T Channel::*setting, std::type_identity_t<T> none)
{
    const Channel *ch = channelAt(channels, number);
    return ch ? ch->*setting : none;
}

// Gives a setting of channel `number` a new value; true when there is such
// a channel and the value changed, and the widget has to repaint.
template <class Channel, std::size_t N, class T>
bool writeChannel(Channel (&channels)[N], int number, T Channel::*setting, const std::type_identity_t<T> &value)
{
    Channel *ch = channelAt(channels, number);
    if (!ch || same(ch->*setting, value))
        return false;
    ch->*setting = value;
    return true;
}

} // namespace trendplot
