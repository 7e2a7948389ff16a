#include "instruments/vbar.h"

#include <QPainter>

#include <algorithm>

struct VBar::Layout {
    bool drawn = false;      // big enough to show anything
    bool trackFits = false;  // and to show the bar and scale
    QRectF area;
    qreal px = 9;
    QRectF box;
    qreal markerSize = 0;
    QRectF track;
    qreal yHigh = 0;
    qreal yLow = 0;
};

VBar::VBar(QWidget *parent)
    : Gauge(parent)
{
    setRange(0, 30);
}

VBar::Layout VBar::layout() const
{
    Layout l;
    const qreal w = width();
    const qreal h = height();
    if (w < 20 || h < 40)
        return l;
    l.drawn = true;
    l.px = std::clamp(std::min(w * 0.17, h * 0.06), 9.0, 13.0);
    l.area = QRectF(1, 1, w - 2, h - 2);
    const qreal top = captionsBottom(l.area, l.px);
    l.box = valueBoxRect(l.area, l.px);

    l.markerSize = std::max(5.0, w * 0.08);
    const qreal barLeft = l.markerSize + 3;
    const qreal barW = std::max(6.0, w * 0.26);
    l.yHigh = top + l.px * 0.6 + 3;
    l.yLow = l.box.top() - l.px * 0.6 - 3;
    l.trackFits = l.yLow - l.yHigh >= 10;
    l.track = QRectF(barLeft, l.yHigh - 2, barW, l.yLow - l.yHigh + 4);
    return l;
}

void VBar::paintFace(QPainter &p) const
{
    const Layout l = layout();
    if (!l.drawn)
        return;
    drawCaptions(p, l.area, l.px);
    drawValueBox(p, l.box);
    if (!l.trackFits)
        return;

    p.setPen(QPen(outerBevelColor().lighter(200), 1));
    p.setBrush(QColor(16, 18, 22));
    p.drawRoundedRect(l.track, 2, 2);

    const qreal w = width();
    const qreal scaleX = l.track.right() + 3;
    const qreal major = std::max(4.0, w * 0.08);
    drawVerticalScale(p, scaleX, l.yLow, l.yHigh, +1, major, w - scaleX - major - 3, l.px);
}

void VBar::paintValue(QPainter &p) const
{
    const Layout l = layout();
    if (!l.drawn)
        return;
    drawValueText(p, l.box, valueWithUnit(), l.px * 1.05);
    if (!l.trackFits)
        return;

    const qreal valueY = along(drawnValue(), l.yLow, l.yHigh);
    const QColor blue(30, 150, 255);
    QLinearGradient shade(l.track.left(), 0, l.track.right(), 0);
    shade.setColorAt(0, blue.lighter(160));
    shade.setColorAt(0.45, blue);
    shade.setColorAt(1, blue.darker(180));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    const QRectF bar(l.track.left() + 2, valueY, l.track.width() - 4, l.yLow - valueY);
    paintInBands(p, bar, [&] { p.drawRect(bar); });
    p.setPen(QPen(blue.lighter(180), 1.5));
    p.drawLine(QPointF(l.track.left() + 2, valueY), QPointF(l.track.right() - 2, valueY));

    if (markersDrawn()) {
        const qreal tipX = l.track.left() - 1;
        drawMarker(p, QPointF(tipX, along(minMarker(), l.yLow, l.yHigh)), 0, l.markerSize, minMarkerColor());
        drawMarker(p, QPointF(tipX, along(maxMarker(), l.yLow, l.yHigh)), 0, l.markerSize, maxMarkerColor());
    }
}
