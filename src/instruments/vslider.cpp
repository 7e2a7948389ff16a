#include "instruments/vslider.h"

#include <QPainter>

#include <algorithm>

struct VSlider::Layout {
    bool drawn = false;       // big enough to show anything
    bool grooveFits = false;  // and to show the groove and scale
    QRectF frame;
    QRectF inner;
    qreal px = 9;
    QRectF box;
    qreal markerSize = 0;
    qreal thumbW = 0;
    qreal thumbH = 0;
    qreal grooveX = 0;
    qreal grooveW = 0;
    qreal yHigh = 0;
    qreal yLow = 0;
};

VSlider::VSlider(QWidget *parent)
    : Gauge(parent)
{
    setRange(0, 12000);
    setValueUnit(QStringLiteral("ft"));
}

VSlider::Layout VSlider::layout() const
{
    Layout l;
    const qreal w = width();
    const qreal h = height();
    if (w < 24 || h < 40)
        return l;
    l.drawn = true;
    l.frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    l.px = std::clamp(std::min(w * 0.155, h * 0.06), 9.0, 13.0);
    l.inner = l.frame.adjusted(2, 2, -2, -2);
    const qreal top = captionsBottom(l.inner, l.px);
    l.box = valueBoxRect(l.inner, l.px);

    l.markerSize = std::max(5.0, w * 0.07);
    l.thumbW = std::max(12.0, w * 0.22);
    l.thumbH = std::max(8.0, l.px * 0.9);
    l.grooveX = l.inner.left() + l.markerSize + 2 + l.thumbW / 2;
    l.grooveW = std::max(4.0, w * 0.06);
    l.yHigh = top + std::max(l.px * 0.6, l.thumbH / 2) + 3;
    l.yLow = l.box.top() - std::max(l.px * 0.6, l.thumbH / 2) - 3;
    l.grooveFits = l.yLow - l.yHigh >= 10;
    return l;
}

void VSlider::paintFace(QPainter &p) const
{
    const Layout l = layout();
    if (!l.drawn)
        return;

    // Outer bevel: a frame round the whole instrument.
    QLinearGradient bevel(l.frame.topLeft(), l.frame.bottomRight());
    bevel.setColorAt(0, outerBevelColor().lighter(170));
    bevel.setColorAt(1, outerBevelColor().darker(170));
    p.setPen(QPen(QBrush(bevel), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(l.frame, 4, 4);

    drawCaptions(p, l.inner, l.px);
    drawValueBox(p, l.box);
    if (!l.grooveFits)
        return;

    const QRectF groove(l.grooveX - l.grooveW / 2, l.yHigh - 2, l.grooveW, l.yLow - l.yHigh + 4);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(10, 10, 12));
    p.drawRoundedRect(groove, l.grooveW / 2, l.grooveW / 2);

    const qreal scaleX = l.grooveX + l.thumbW / 2 + 3;
    const qreal major = std::max(4.0, width() * 0.06);
    drawVerticalScale(p, scaleX, l.yLow, l.yHigh, +1, major, l.inner.right() - scaleX - major - 2, l.px);
}

void VSlider::paintValue(QPainter &p) const
{
    const Layout l = layout();
    if (!l.drawn)
        return;
    drawValueText(p, l.box, valueWithUnit(), l.px * 1.05);
    if (!l.grooveFits)
        return;

    // The groove fills below the thumb so the height reads at a glance.
    const qreal valueY = along(drawnValue(), l.yLow, l.yHigh);
    const qreal grooveLeft = l.grooveX - l.grooveW / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 180, 255, 170));
    const QRectF fill(grooveLeft + 1, valueY, l.grooveW - 2, l.yLow + 1 - valueY);
    paintInBands(p, fill, [&] { p.drawRoundedRect(fill, 1, 1); });

    if (markersDrawn()) {
        const qreal tipX = l.grooveX - l.thumbW / 2 - 1;
        drawMarker(p, QPointF(tipX, along(minMarker(), l.yLow, l.yHigh)), 0, l.markerSize, minMarkerColor());
        drawMarker(p, QPointF(tipX, along(maxMarker(), l.yLow, l.yHigh)), 0, l.markerSize, maxMarkerColor());
    }

    // Thumb with a bright index line at the value.
    const QRectF thumb(l.grooveX - l.thumbW / 2, valueY - l.thumbH / 2, l.thumbW, l.thumbH);
    QLinearGradient metal(thumb.topLeft(), thumb.bottomLeft());
    metal.setColorAt(0, QColor(235, 235, 235));
    metal.setColorAt(0.5, QColor(150, 150, 155));
    metal.setColorAt(1, QColor(80, 80, 85));
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(metal);
    p.drawRoundedRect(thumb, 2, 2);
    p.setPen(QPen(QColor(255, 110, 20), 2));
    p.drawLine(QPointF(thumb.left() + 2, valueY), QPointF(thumb.right() - 2, valueY));
}
