#include "vslider.h"

#include <QPainter>

#include <algorithm>

VSlider::VSlider(QWidget *parent)
    : Gauge(parent)
{
    setRange(0, 12000);
    setValueUnit(QStringLiteral("ft"));
}

void VSlider::paintEvent(QPaintEvent *)
{
    const qreal w = width();
    const qreal h = height();
    if (w < 24 || h < 40)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Outer bevel: a frame round the whole instrument.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient bevel(frame.topLeft(), frame.bottomRight());
    bevel.setColorAt(0, outerBevelColor().lighter(170));
    bevel.setColorAt(1, outerBevelColor().darker(170));
    p.setPen(QPen(QBrush(bevel), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 4, 4);

    const qreal px = std::clamp(std::min(w * 0.155, h * 0.06), 9.0, 13.0);
    const QRectF inner = frame.adjusted(2, 2, -2, -2);

    qreal top = inner.top();
    const QRectF box = drawCaptionsAndValueBox(p, inner, px, top);

    const qreal markerSize = std::max(5.0, w * 0.07);
    const qreal thumbW = std::max(12.0, w * 0.22);
    const qreal thumbH = std::max(8.0, px * 0.9);
    const qreal grooveX = inner.left() + markerSize + 2 + thumbW / 2;
    const qreal yHigh = top + std::max(px * 0.6, thumbH / 2) + 3;
    const qreal yLow = box.top() - std::max(px * 0.6, thumbH / 2) - 3;
    if (yLow - yHigh < 10)
        return;

    // Groove, filled below the thumb so the height reads at a glance.
    const qreal grooveW = std::max(4.0, w * 0.06);
    const QRectF groove(grooveX - grooveW / 2, yHigh - 2, grooveW, yLow - yHigh + 4);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(10, 10, 12));
    p.drawRoundedRect(groove, grooveW / 2, grooveW / 2);
    const qreal valueY = along(drawnValue(), yLow, yHigh);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 180, 255, 170));
    p.drawRoundedRect(QRectF(groove.left() + 1, valueY, grooveW - 2, yLow + 1 - valueY), 1, 1);

    const qreal scaleX = grooveX + thumbW / 2 + 3;
    const qreal major = std::max(4.0, w * 0.06);
    drawVerticalScale(p, scaleX, yLow, yHigh, +1, major, inner.right() - scaleX - major - 2, px);

    if (markersDrawn()) {
        const qreal tipX = grooveX - thumbW / 2 - 1;
        drawMarker(p, QPointF(tipX, along(minMarker(), yLow, yHigh)), 0, markerSize, minMarkerColor());
        drawMarker(p, QPointF(tipX, along(maxMarker(), yLow, yHigh)), 0, markerSize, maxMarkerColor());
    }

    // Thumb with a bright index line at the value.
    const QRectF thumb(grooveX - thumbW / 2, valueY - thumbH / 2, thumbW, thumbH);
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
