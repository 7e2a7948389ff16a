/*
 * VerticalGauge works out a shared layout from the widget's size and its Proportions, and paints
 * everything except the column. frame() is computed again on each paint, and both paintFace and
 * paintValue use it, so the two passes agree. frame() fills the captions, the value box and the
 * marker size, then calls the subclass's placeColumn for the scale ends and the column's sides.
 * paintValue draws, in order, the value text, the column at the value, the markers and then
 * paintOverMarkers, so that last hook lies on top.
 */
#include "instruments/verticalgauge.h"

#include <QPainter>

#include <algorithm>

VerticalGauge::VerticalGauge(const Proportions &proportions, QWidget *parent)
    : Gauge(parent)
    , m_proportions(proportions)
{
}

VerticalGauge::Frame VerticalGauge::frame() const
{
    const Proportions &s = m_proportions;
    Frame f;
    const qreal w = width();
    const qreal h = height();
    // Below minWidth or 40 px of height, the frame stays undrawn and both paint passes draw
    // nothing.
    if (w < s.minWidth || h < 40)
        return f;
    f.drawn = true;
    // The text height is the smaller of the width and height products, clamped to 9 to pxMost, so
    // pxMost must be at least 9. For example, 60×200 with 0.17 and 0.06 gives min(10.2, 12) =
    // 10.2.
    f.px = std::clamp(std::min(w * s.pxPerWidth, h * s.pxPerHeight), 9.0, s.pxMost);
    // Optional caption lines; space is kept only for those that are set.
    f.area = QRectF(s.inset, s.inset, w - 2 * s.inset, h - 2 * s.inset);
    // top and box are set before placeColumn because subclasses place the scale between them.
    f.top = captionsBottom(f.area, f.px);
    f.box = valueBoxRect(f.area, f.px);
    f.markerSize = std::max(5.0, w * s.markerPerWidth);
    placeColumn(f);
    // A scale shorter than 10 px leaves only the captions and the value box.
    f.columnFits = f.yLow - f.yHigh >= 10;
    return f;
}

void VerticalGauge::paintFace(QPainter &p) const
{
    const Frame f = frame();
    if (!f.drawn)
        return;
    drawCaptions(p, f.area, f.px);
    drawValueBox(p, f.box);
    if (!f.columnFits)
        return;
    paintColumnFace(p, f);
    const qreal scaleX = f.right + 3;
    const qreal major = std::max(4.0, width() * m_proportions.tickPerWidth);
    // The +1 side runs ticks rightward from scaleX; the numbers get whatever width is left to the
    // area's right edge.
    drawVerticalScale(p, scaleX, f.yLow, f.yHigh, +1, major, f.area.right() - scaleX - major - 2, f.px);
}

void VerticalGauge::paintValue(QPainter &p) const
{
    const Frame f = frame();
    if (!f.drawn)
        return;
    // The value text is written even when the column does not fit.
    drawValueText(p, f.box, valueWithUnit(), f.px * 1.05);
    if (!f.columnFits)
        return;
    paintColumnValue(p, f);
    if (markersDrawn()) {
        const qreal tipX = f.left - 1;
        drawMarker(p, QPointF(tipX, along(minMarker(), f.yLow, f.yHigh)), 0, f.markerSize, minMarkerColor());
        drawMarker(p, QPointF(tipX, along(maxMarker(), f.yLow, f.yHigh)), 0, f.markerSize, maxMarkerColor());
    }
    paintOverMarkers(p, f);
}

void VerticalGauge::paintOverMarkers(QPainter &, const Frame &) const
{
}
