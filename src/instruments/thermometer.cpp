#include "thermometer.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

Thermometer::Thermometer(QWidget *parent)
    : Gauge(parent)
{
    setRange(-20, 30);
    setValueUnit(QStringLiteral("°C"));
}

void Thermometer::paintEvent(QPaintEvent *)
{
    const qreal w = width();
    const qreal h = height();
    if (w < 20 || h < 40)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const qreal px = std::clamp(std::min(w * 0.16, h * 0.065), 9.0, 14.0);

    // Optional caption lines; space is kept only for those that are set.
    qreal top = 1;
    const QRectF box = drawCaptionsAndValueBox(p, QRectF(1, 1, w - 2, h - 2), px, top);

    const qreal bulbR = std::clamp(w * 0.14, 5.0, 16.0);
    const qreal tubeW = bulbR * 0.95;
    const qreal markerSize = std::max(5.0, w * 0.08);
    const qreal tubeX = std::max(w * 0.27, markerSize + 3 + tubeW / 2);
    const qreal bulbY = box.top() - 4 - bulbR;
    const qreal tubeTop = top + px * 0.3;
    const qreal yHigh = std::max(tubeTop + tubeW * 0.6, top + px * 0.6);
    const qreal yLow = bulbY - bulbR - 3;
    if (yLow - yHigh < 10)
        return;

    // Glass: tube and bulb as one outline.
    QPainterPath glass;
    glass.addRoundedRect(QRectF(tubeX - tubeW / 2, tubeTop, tubeW, bulbY - tubeTop), tubeW / 2, tubeW / 2);
    glass.addEllipse(QPointF(tubeX, bulbY), bulbR, bulbR);
    glass = glass.simplified();
    QLinearGradient glassShade(tubeX - bulbR, 0, tubeX + bulbR, 0);
    glassShade.setColorAt(0, QColor(70, 74, 80));
    glassShade.setColorAt(0.4, QColor(28, 30, 34));
    glassShade.setColorAt(1, QColor(12, 12, 14));
    p.setBrush(glassShade);
    p.setPen(QPen(outerBevelColor().lighter(200), 1.2));
    p.drawPath(glass);

    // Mercury: bulb and column.
    const QColor red(230, 30, 25);
    const qreal colW = std::max(2.0, tubeW * 0.5);
    const qreal colTop = along(drawnValue(), yLow, yHigh);
    QLinearGradient colShade(tubeX - colW / 2, 0, tubeX + colW / 2, 0);
    colShade.setColorAt(0, red.lighter(150));
    colShade.setColorAt(0.45, red);
    colShade.setColorAt(1, red.darker(170));
    p.setPen(Qt::NoPen);
    p.setBrush(colShade);
    p.drawRect(QRectF(tubeX - colW / 2, colTop, colW, bulbY - colTop));
    QRadialGradient bulbShade(QPointF(tubeX - bulbR * 0.3, bulbY - bulbR * 0.3), bulbR);
    bulbShade.setColorAt(0, red.lighter(170));
    bulbShade.setColorAt(0.6, red);
    bulbShade.setColorAt(1, red.darker(160));
    p.setBrush(bulbShade);
    p.drawEllipse(QPointF(tubeX, bulbY), bulbR * 0.72, bulbR * 0.72);

    const qreal scaleX = tubeX + tubeW / 2 + 3;
    const qreal major = std::max(4.0, w * 0.08);
    drawVerticalScale(p, scaleX, yLow, yHigh, +1, major, w - scaleX - major - 3, px);

    if (markersDrawn()) {
        const qreal tipX = tubeX - tubeW / 2 - 1;
        drawMarker(p, QPointF(tipX, along(minMarker(), yLow, yHigh)), 0, markerSize, minMarkerColor());
        drawMarker(p, QPointF(tipX, along(maxMarker(), yLow, yHigh)), 0, markerSize, maxMarkerColor());
    }
}
