#include "vbar.h"

#include <QPainter>

#include <algorithm>

VBar::VBar(QWidget *parent)
    : Gauge(parent)
{
    setRange(0, 30);
}

void VBar::paintEvent(QPaintEvent *)
{
    const qreal w = width();
    const qreal h = height();
    if (w < 20 || h < 40)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const qreal px = std::clamp(std::min(w * 0.17, h * 0.06), 9.0, 13.0);

    qreal top = 1;
    const QRectF box = drawCaptionsAndValueBox(p, QRectF(1, 1, w - 2, h - 2), px, top);

    const qreal markerSize = std::max(5.0, w * 0.08);
    const qreal barLeft = markerSize + 3;
    const qreal barW = std::max(6.0, w * 0.26);
    const qreal yHigh = top + px * 0.6 + 3;
    const qreal yLow = box.top() - px * 0.6 - 3;
    if (yLow - yHigh < 10)
        return;

    const QRectF track(barLeft, yHigh - 2, barW, yLow - yHigh + 4);
    p.setPen(QPen(outerBevelColor().lighter(200), 1));
    p.setBrush(QColor(16, 18, 22));
    p.drawRoundedRect(track, 2, 2);

    const qreal valueY = along(drawnValue(), yLow, yHigh);
    const QColor blue(30, 150, 255);
    QLinearGradient shade(track.left(), 0, track.right(), 0);
    shade.setColorAt(0, blue.lighter(160));
    shade.setColorAt(0.45, blue);
    shade.setColorAt(1, blue.darker(180));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRect(QRectF(track.left() + 2, valueY, barW - 4, yLow - valueY));
    p.setPen(QPen(blue.lighter(180), 1.5));
    p.drawLine(QPointF(track.left() + 2, valueY), QPointF(track.right() - 2, valueY));

    const qreal scaleX = track.right() + 3;
    const qreal major = std::max(4.0, w * 0.08);
    drawVerticalScale(p, scaleX, yLow, yHigh, +1, major, w - scaleX - major - 3, px);

    if (markersDrawn()) {
        const qreal tipX = track.left() - 1;
        drawMarker(p, QPointF(tipX, along(minMarker(), yLow, yHigh)), 0, markerSize, minMarkerColor());
        drawMarker(p, QPointF(tipX, along(maxMarker(), yLow, yHigh)), 0, markerSize, maxMarkerColor());
    }
}
