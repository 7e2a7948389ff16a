/*
 * VBar supplies the column that VerticalGauge lays out: a sunken track beside the scale, filled
 * with a blue bar from the low end of the scale up to the drawn value. Every method works out the
 * track again from the frame through track(), so placing, the empty face and the value bar all use
 * the same rectangle. placeColumn must set f.left before it asks track() for the right side.
 */
#include "instruments/vbar.h"

#include <QPainter>

#include <algorithm>

VBar::VBar(QWidget *parent)
    : VerticalGauge({.minWidth = 20, .inset = 1, .pxPerWidth = 0.17, .pxPerHeight = 0.06, .pxMost = 13,
                     .markerPerWidth = 0.08, .tickPerWidth = 0.08},
                    parent)
{
    setRange(0, 30);
}

QRectF VBar::track(const Frame &f) const
{
    // The track runs 2 px past each end of the scale and is 26% of the widget's width, at least 6
    // px; a 60 px wide bar gives a 15.6 px track.
    return QRectF(f.left, f.yHigh - 2, std::max(6.0, width() * 0.26), f.yLow - f.yHigh + 4);
}

void VBar::placeColumn(Frame &f) const
{
    // Each end of the scale sits 0.6 text heights plus 3 px in from the captions and the value
    // box; with px 10 that is 9 px.
    f.yHigh = f.top + f.px * 0.6 + 3;
    f.yLow = f.box.top() - f.px * 0.6 - 3;
    // VerticalGauge draws the markers with their tips at f.left - 1, so the track starts one
    // marker size and 3 px in.
    f.left = f.markerSize + 3;
    // VerticalGauge starts the scale 3 px to the right of this edge.
    f.right = track(f).right();
}

void VBar::paintColumnFace(QPainter &p, const Frame &f) const
{
    p.setPen(QPen(outerBevelColor().lighter(200), 1));
    p.setBrush(QColor(16, 18, 22));
    p.drawRoundedRect(track(f), 2, 2);
}

void VBar::paintColumnValue(QPainter &p, const Frame &f) const
{
    const QRectF t = track(f);
    const qreal valueY = along(drawnValue(), f.yLow, f.yHigh);
    const QColor blue(30, 150, 255);
    QLinearGradient shade(t.left(), 0, t.right(), 0);
    shade.setColorAt(0, blue.lighter(160));
    shade.setColorAt(0.45, blue);
    shade.setColorAt(1, blue.darker(180));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    // The bar is inset 2 px on each side and runs from the value down to yLow.
    const QRectF bar(t.left() + 2, valueY, t.width() - 4, f.yLow - valueY);
    paintInBands(p, bar, [&] { p.drawRect(bar); });
    p.setPen(QPen(blue.lighter(180), 1.5));
    p.drawLine(QPointF(t.left() + 2, valueY), QPointF(t.right() - 2, valueY));
}
