/*
 * VSlider fills VerticalGauge's column with a groove and a thumb. groove() derives the thumb size,
 * the groove width and their shared centre line from the widget width and the frame. placeColumn,
 * both column painters and paintOverMarkers each call it again, so they stay in step. placeColumn
 * leaves room for half a thumb at each scale end. The groove fills below the value, and the thumb
 * is drawn in paintOverMarkers so it covers the markers. paintFace adds a bevelled outline before
 * the shared face.
 */
#include "instruments/vslider.h"

#include <QPainter>

#include <algorithm>

// x is the centre line that both the groove and the thumb share.
struct VSlider::Groove {
    qreal thumbW = 0;
    qreal thumbH = 0;
    qreal x = 0;
    qreal width = 0;
};

VSlider::VSlider(QWidget *parent)
    : VerticalGauge({.minWidth = 24, .inset = 3, .pxPerWidth = 0.155, .pxPerHeight = 0.06, .pxMost = 13,
                     .markerPerWidth = 0.07, .tickPerWidth = 0.06},
                    parent)
{
    setRange(0, 12000);
    setValueUnit(QStringLiteral("ft"));
}

VSlider::Groove VSlider::groove(const Frame &f) const
{
    const qreal w = width();
    Groove g;
    // Example with 70×200: thumbW = max(12, 15.4) = 15.4, px = 10.85, thumbH = max(8, 9.77) =
    // 9.77, markerSize = 5. That puts x = 3 + 5 + 2 + 7.7 = 17.7, and the groove is max(4, 4.2) =
    // 4.2 wide.
    g.thumbW = std::max(12.0, w * 0.22);
    g.thumbH = std::max(8.0, f.px * 0.9);
    g.x = f.area.left() + f.markerSize + 2 + g.thumbW / 2;
    g.width = std::max(4.0, w * 0.06);
    return g;
}

void VSlider::placeColumn(Frame &f) const
{
    const Groove g = groove(f);
    // The larger of 0.6 text heights and half a thumb keeps a thumb at either end of the range
    // clear of the captions and the value box.
    f.yHigh = f.top + std::max(f.px * 0.6, g.thumbH / 2) + 3;
    f.yLow = f.box.top() - std::max(f.px * 0.6, g.thumbH / 2) - 3;
    // The thumb is the column's widest part.
    f.left = g.x - g.thumbW / 2;
    f.right = g.x + g.thumbW / 2;
}

void VSlider::paintFace(QPainter &p) const
{
    const Frame f = frame();
    if (f.drawn) {
        // Outer bevel: a frame round the whole instrument.
        const QRectF outline = f.area.adjusted(-2, -2, 2, 2);
        QLinearGradient bevel(outline.topLeft(), outline.bottomRight());
        bevel.setColorAt(0, outerBevelColor().lighter(170));
        bevel.setColorAt(1, outerBevelColor().darker(170));
        p.setPen(QPen(QBrush(bevel), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(outline, 4, 4);
    }
    // The shared face is painted after the bevel, so it lies over it.
    VerticalGauge::paintFace(p);
}

void VSlider::paintColumnFace(QPainter &p, const Frame &f) const
{
    const Groove g = groove(f);
    // The track is centred on the thumb's line and reaches 2 px past both scale ends.
    const QRectF track(g.x - g.width / 2, f.yHigh - 2, g.width, f.yLow - f.yHigh + 4);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(10, 10, 12));
    // A radius of half the width rounds the ends fully.
    p.drawRoundedRect(track, g.width / 2, g.width / 2);
}

void VSlider::paintColumnValue(QPainter &p, const Frame &f) const
{
    // The groove fills below the thumb so the height reads at a glance.
    const Groove g = groove(f);
    const qreal valueY = along(drawnValue(), f.yLow, f.yHigh);
    const qreal grooveLeft = g.x - g.width / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 180, 255, 170));
    // The fill runs from the value to 1 px below yLow, inset 1 px inside the groove.
    const QRectF fill(grooveLeft + 1, valueY, g.width - 2, f.yLow + 1 - valueY);
    paintInBands(p, fill, [&] { p.drawRoundedRect(fill, 1, 1); });
}

void VSlider::paintOverMarkers(QPainter &p, const Frame &f) const
{
    // Thumb with a bright index line at the value.
    const Groove g = groove(f);
    const qreal valueY = along(drawnValue(), f.yLow, f.yHigh);
    // The thumb is centred on the value, so at either end of the range half of it lies beyond the
    // scale, in the room placeColumn kept.
    const QRectF thumb(g.x - g.thumbW / 2, valueY - g.thumbH / 2, g.thumbW, g.thumbH);
    QLinearGradient metal(thumb.topLeft(), thumb.bottomLeft());
    metal.setColorAt(0, QColor(235, 235, 235));
    metal.setColorAt(0.5, QColor(150, 150, 155));
    metal.setColorAt(1, QColor(80, 80, 85));
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(metal);
    p.drawRoundedRect(thumb, 2, 2);
    p.setPen(QPen(QColor(255, 110, 20), 2));
    // The index line is inset 2 px from the thumb's sides.
    p.drawLine(QPointF(thumb.left() + 2, valueY), QPointF(thumb.right() - 2, valueY));
}
