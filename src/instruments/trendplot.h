#pragma once

#include <QRectF>

#include <utility>

class QColor;
class QPainter;

// What the two trend widgets share: how a value finds its height in a
// channel's range, and the sunken panel they are drawn on. The mini trend
// places samples by clock time, the trend recorder by record number; only
// this part is common to both.
namespace trendplot {

// The range ordered low to high; an empty or non-finite one widens to a unit
// interval around its finite end, so positions never divide by zero.
std::pair<double, double> orderedRange(double from, double to);

// Where v lies in [lo, hi] as a fraction (0 at lo, 1 at hi), not clamped;
// infinities give +-1e9 so a clip rectangle still cuts them; NaN gives NaN.
double rangeFraction(double v, double lo, double hi);

// Draws a sunken bevel and fills the inside; returns the inside rectangle.
QRectF drawSunkenPanel(QPainter &p, const QRectF &outer, const QColor &fill);

} // namespace trendplot
