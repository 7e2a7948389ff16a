/*
 * VMeter paints a bare vertical scale itself, outside the VerticalGauge layout. Its setters
 * repaint only when a setting actually changes. paintEvent sizes the text from the part of the
 * widget that shows, keeps half a text line clear at each end, and places the axis 1 px plus
 * axisInset from the edge that faces the trend. It then draws the scale, the two marker lines and
 * finally the value pointer.
 */
#include "instruments/vmeter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

VMeter::VMeter(QWidget *parent)
    : Gauge(parent)
{
}

void VMeter::setMirrored(bool on)
{
    if (m_mirrored == on)
        return;
    m_mirrored = on;
    update();
}

void VMeter::setAxisInset(int pixels)
{
    // Negative insets count as 0.
    pixels = std::max(0, pixels);
    if (m_axisInset == pixels)
        return;
    m_axisInset = pixels;
    update();
}

void VMeter::setScaleNumbers(ScaleNumbers numbers)
{
    if (m_numbers == numbers)
        return;
    m_numbers = numbers;
    update();
}

void VMeter::paintEvent(QPaintEvent *)
{
    const qreal w = width();
    const qreal h = height();
    // A meter under 10×20 px paints nothing.
    if (w < 10 || h < 20)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Sized by the part that shows, so a meter widened under its neighbour
    // writes at the size of its narrow fellows.
    const qreal px = std::clamp((w - m_axisInset) * 0.26, 9.0, 12.0);
    // Example text height: a width of 40 with no inset gives 10.4; with an inset of 20, the 5.2 it
    // yields is raised to 9.
    const QFontMetricsF fm(pixelFont(px));
    // Half a text line is kept at each end so the end numbers are not cut off.
    const qreal yHigh = fm.height() / 2 + 1;
    const qreal yLow = h - fm.height() / 2 - 1;
    // The axis line sits on the edge that faces the trend.
    const int side = m_mirrored ? +1 : -1;
    // The inset is capped at w - 10, so the axis stays inside the widget. With w = 40 and an inset
    // of 50, it is 30, putting the axis at x = 9.
    const qreal inset = std::min<qreal>(m_axisInset, w - 10);
    const qreal x = m_mirrored ? 1.0 + inset : w - 1.0 - inset;
    // Example: a width of 40 gives a 5.6 px major tick.
    const qreal major = std::max(4.0, w * 0.14);
    drawVerticalScale(p, x, yLow, yHigh, side, major, w - inset - major - 4, px, m_numbers);

    if (markersDrawn()) {
        // Each marker is a thick stroke one tick long, running from the axis into the meter, like
        // the ticks.
        p.setPen(QPen(minMarkerColor(), 2.5, Qt::SolidLine, Qt::FlatCap));
        const qreal yMin = along(minMarker(), yLow, yHigh);
        p.drawLine(QPointF(x, yMin), QPointF(x + side * major, yMin));
        p.setPen(QPen(maxMarkerColor(), 2.5, Qt::SolidLine, Qt::FlatCap));
        const qreal yMax = along(maxMarker(), yLow, yHigh);
        p.drawLine(QPointF(x, yMax), QPointF(x + side * major, yMax));
    }

    // Until a value is given, or while it is NaN, no pointer is drawn.
    if (valueGiven() && !std::isnan(value())) {
        const qreal y = along(drawnValue(), yLow, yHigh);
        // A mirrored meter turns the pointer by 180 degrees. The pointer is at least 6 px, or 1.3
        // ticks.
        drawMarker(p, QPointF(x, y), m_mirrored ? 180 : 0, std::max(6.0, major * 1.3),
                   QColor(255, 200, 0));
    }
}
