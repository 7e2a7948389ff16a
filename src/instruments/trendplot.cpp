#include "instruments/trendplot.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace trendplot {

std::pair<double, double> orderedRange(double from, double to)
{
    const bool fromOk = std::isfinite(from);
    const bool toOk = std::isfinite(to);
    if (fromOk && toOk && from != to)
        return {std::min(from, to), std::max(from, to)};
    const double centre = fromOk ? from : (toOk ? to : 0.0);
    return {centre - 0.5, centre + 0.5};
}

double rangeFraction(double v, double lo, double hi)
{
    if (std::isnan(v))
        return v;
    if (std::isinf(v))
        return v > 0 ? 1e9 : -1e9;
    // Halved so that ranges near the double limits do not overflow.
    const double f = (v / 2 - lo / 2) / (hi / 2 - lo / 2);
    return std::isfinite(f) ? std::clamp(f, -1e9, 1e9) : 0.0;
}

QRectF drawSunkenPanel(QPainter &p, const QRectF &outer, const QColor &fill)
{
    QRectF area = outer.adjusted(0.5, 0.5, -0.5, -0.5);
    // Shadow on the top and left edges, light on the bottom and right.
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.drawLine(area.bottomLeft(), area.topLeft());
    p.drawLine(area.topLeft(), area.topRight());
    p.setPen(QPen(QColor(130, 130, 130), 2));
    p.drawLine(area.topRight(), area.bottomRight());
    p.drawLine(area.bottomRight(), area.bottomLeft());
    area.adjust(2, 2, -2, -2);
    p.fillRect(area, fill);
    return area;
}

} // namespace trendplot
