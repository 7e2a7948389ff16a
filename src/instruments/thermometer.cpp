#include "instruments/thermometer.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

struct Thermometer::Layout {
    bool drawn = false;     // big enough to show anything
    bool tubeFits = false;  // and to show the tube and scale
    QRectF area;
    qreal px = 9;
    QRectF box;
    qreal bulbR = 0;
    qreal tubeW = 0;
    qreal markerSize = 0;
    qreal tubeX = 0;
    qreal bulbY = 0;
    qreal tubeTop = 0;
    qreal yHigh = 0;
    qreal yLow = 0;
};

Thermometer::Thermometer(QWidget *parent)
    : Gauge(parent)
{
    setRange(-20, 30);
    setValueUnit(QStringLiteral("°C"));
}

Thermometer::Layout Thermometer::layout() const
{
    Layout l;
    const qreal w = width();
    const qreal h = height();
    if (w < 20 || h < 40)
        return l;
    l.drawn = true;
    l.px = std::clamp(std::min(w * 0.16, h * 0.065), 9.0, 14.0);
    // Optional caption lines; space is kept only for those that are set.
    l.area = QRectF(1, 1, w - 2, h - 2);
    const qreal top = captionsBottom(l.area, l.px);
    l.box = valueBoxRect(l.area, l.px);

    l.bulbR = std::clamp(w * 0.14, 5.0, 16.0);
    l.tubeW = l.bulbR * 0.95;
    l.markerSize = std::max(5.0, w * 0.08);
    l.tubeX = std::max(w * 0.27, l.markerSize + 3 + l.tubeW / 2);
    l.bulbY = l.box.top() - 4 - l.bulbR;
    l.tubeTop = top + l.px * 0.3;
    l.yHigh = std::max(l.tubeTop + l.tubeW * 0.6, top + l.px * 0.6);
    l.yLow = l.bulbY - l.bulbR - 3;
    l.tubeFits = l.yLow - l.yHigh >= 10;
    return l;
}

void Thermometer::paintFace(QPainter &p) const
{
    const Layout l = layout();
    if (!l.drawn)
        return;
    drawCaptions(p, l.area, l.px);
    drawValueBox(p, l.box);
    if (!l.tubeFits)
        return;

    // Glass: tube and bulb as one outline.
    QPainterPath glass;
    glass.addRoundedRect(QRectF(l.tubeX - l.tubeW / 2, l.tubeTop, l.tubeW, l.bulbY - l.tubeTop), l.tubeW / 2,
                         l.tubeW / 2);
    glass.addEllipse(QPointF(l.tubeX, l.bulbY), l.bulbR, l.bulbR);
    glass = glass.simplified();
    QLinearGradient glassShade(l.tubeX - l.bulbR, 0, l.tubeX + l.bulbR, 0);
    glassShade.setColorAt(0, QColor(70, 74, 80));
    glassShade.setColorAt(0.4, QColor(28, 30, 34));
    glassShade.setColorAt(1, QColor(12, 12, 14));
    p.setBrush(glassShade);
    p.setPen(QPen(outerBevelColor().lighter(200), 1.2));
    p.drawPath(glass);

    const qreal w = width();
    const qreal scaleX = l.tubeX + l.tubeW / 2 + 3;
    const qreal major = std::max(4.0, w * 0.08);
    drawVerticalScale(p, scaleX, l.yLow, l.yHigh, +1, major, w - scaleX - major - 3, l.px);
}

void Thermometer::paintValue(QPainter &p) const
{
    const Layout l = layout();
    if (!l.drawn)
        return;
    drawValueText(p, l.box, valueWithUnit(), l.px * 1.05);
    if (!l.tubeFits)
        return;

    // Mercury: bulb and column. The bulb follows the column since it covers
    // the column's foot.
    const QColor red(230, 30, 25);
    const qreal colW = std::max(2.0, l.tubeW * 0.5);
    const qreal colTop = along(drawnValue(), l.yLow, l.yHigh);
    QLinearGradient colShade(l.tubeX - colW / 2, 0, l.tubeX + colW / 2, 0);
    colShade.setColorAt(0, red.lighter(150));
    colShade.setColorAt(0.45, red);
    colShade.setColorAt(1, red.darker(170));
    p.setPen(Qt::NoPen);
    p.setBrush(colShade);
    const QRectF column(l.tubeX - colW / 2, colTop, colW, l.bulbY - colTop);
    paintInBands(p, column, [&] { p.drawRect(column); });
    QRadialGradient bulbShade(QPointF(l.tubeX - l.bulbR * 0.3, l.bulbY - l.bulbR * 0.3), l.bulbR);
    bulbShade.setColorAt(0, red.lighter(170));
    bulbShade.setColorAt(0.6, red);
    bulbShade.setColorAt(1, red.darker(160));
    p.setBrush(bulbShade);
    p.drawEllipse(QPointF(l.tubeX, l.bulbY), l.bulbR * 0.72, l.bulbR * 0.72);

    if (markersDrawn()) {
        const qreal tipX = l.tubeX - l.tubeW / 2 - 1;
        drawMarker(p, QPointF(tipX, along(minMarker(), l.yLow, l.yHigh)), 0, l.markerSize, minMarkerColor());
        drawMarker(p, QPointF(tipX, along(maxMarker(), l.yLow, l.yHigh)), 0, l.markerSize, maxMarkerColor());
    }
}
