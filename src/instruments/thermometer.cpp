/*
 * Paints a glass thermometer inside the frame that VerticalGauge lays out. tube() derives one set
 * of tube and bulb geometry from the widget's width and the Frame. placeColumn uses that geometry
 * to tell the gauge where the value scale runs, through yHigh, yLow, left and right.
 * paintColumnFace then draws the glass, and paintColumnValue draws the mercury at the height that
 * along() gives for drawnValue(). Because all three methods call tube() with the same Frame, the
 * scale, the glass and the column line up.
 */
#include "instruments/thermometer.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

// Widget-pixel geometry, recomputed on each call rather than stored, so it always matches the
// current width and Frame.
struct Thermometer::Tube {
    qreal bulbR = 0;
    qreal tubeW = 0;
    qreal tubeX = 0;
    qreal bulbY = 0;
    qreal tubeTop = 0;
};

Thermometer::Thermometer(QWidget *parent)
    : VerticalGauge({.minWidth = 20, .inset = 1, .pxPerWidth = 0.16, .pxPerHeight = 0.065, .pxMost = 14,
                     .markerPerWidth = 0.08, .tickPerWidth = 0.08},
                    parent)
{
    // The default scale runs from -20 to 30 degrees Celsius.
    setRange(-20, 30);
    setValueUnit(QStringLiteral("°C"));
}

Thermometer::Tube Thermometer::tube(const Frame &f) const
{
    const qreal w = width();
    Tube t;
    // The bulb radius is 14% of the width, clamped to 5 to 16 px: width 70 gives 9.8, width 40
    // gives 5.6, and width 200 gives 16.
    t.bulbR = std::clamp(w * 0.14, 5.0, 16.0);
    t.tubeW = t.bulbR * 0.95;
    // The tube centre sits at 27% of the width, but far enough right that the tube's left edge
    // stays 3 px clear of the markers.
    t.tubeX = std::max(w * 0.27, f.markerSize + 3 + t.tubeW / 2);
    // The bulb's bottom edge sits 4 px above the top of the frame's box.
    t.bulbY = f.box.top() - 4 - t.bulbR;
    t.tubeTop = f.top + f.px * 0.3;
    return t;
}

void Thermometer::placeColumn(Frame &f) const
{
    const Tube t = tube(f);
    // The highest value lies at least 0.6 tube widths below the tube's rounded top, so the
    // column's top is never hidden in the cap.
    f.yHigh = std::max(t.tubeTop + t.tubeW * 0.6, f.top + f.px * 0.6);
    // The lowest value lies 3 px above the bulb, so the column stays visible even at the range's
    // minimum.
    f.yLow = t.bulbY - t.bulbR - 3;
    // The column's horizontal extent is the tube's full width.
    f.left = t.tubeX - t.tubeW / 2;
    f.right = t.tubeX + t.tubeW / 2;
}

void Thermometer::paintColumnFace(QPainter &p, const Frame &f) const
{
    const Tube t = tube(f);
    // Glass: tube and bulb as one outline.
    QPainterPath glass;
    glass.addRoundedRect(QRectF(t.tubeX - t.tubeW / 2, t.tubeTop, t.tubeW, t.bulbY - t.tubeTop), t.tubeW / 2,
                         t.tubeW / 2);
    glass.addEllipse(QPointF(t.tubeX, t.bulbY), t.bulbR, t.bulbR);
    // simplified() merges the overlapping rectangle and circle, so the stroke follows the outer
    // edge only and does not cross the join.
    glass = glass.simplified();
    // Horizontal shading across the bulb's width, lightest on the left.
    QLinearGradient glassShade(t.tubeX - t.bulbR, 0, t.tubeX + t.bulbR, 0);
    glassShade.setColorAt(0, QColor(70, 74, 80));
    glassShade.setColorAt(0.4, QColor(28, 30, 34));
    glassShade.setColorAt(1, QColor(12, 12, 14));
    p.setBrush(glassShade);
    p.setPen(QPen(outerBevelColor().lighter(200), 1.2));
    p.drawPath(glass);
}

void Thermometer::paintColumnValue(QPainter &p, const Frame &f) const
{
    const Tube t = tube(f);
    // Mercury: bulb and column. The bulb follows the column since it covers
    // the column's foot.
    const QColor red(230, 30, 25);
    // The mercury is half the tube's width and at least 2 px wide, so a strip of glass shows on
    // each side.
    const qreal colW = std::max(2.0, t.tubeW * 0.5);
    const qreal colTop = along(drawnValue(), f.yLow, f.yHigh);
    QLinearGradient colShade(t.tubeX - colW / 2, 0, t.tubeX + colW / 2, 0);
    colShade.setColorAt(0, red.lighter(150));
    colShade.setColorAt(0.45, red);
    colShade.setColorAt(1, red.darker(170));
    p.setPen(Qt::NoPen);
    p.setBrush(colShade);
    // The column runs down to the bulb's centre, so the bulb drawn next hides its flat foot.
    const QRectF column(t.tubeX - colW / 2, colTop, colW, t.bulbY - colTop);
    paintInBands(p, column, [&] { p.drawRect(column); });
    // The highlight's centre is shifted up and left by 30% of the radius.
    QRadialGradient bulbShade(QPointF(t.tubeX - t.bulbR * 0.3, t.bulbY - t.bulbR * 0.3), t.bulbR);
    bulbShade.setColorAt(0, red.lighter(170));
    bulbShade.setColorAt(0.6, red);
    bulbShade.setColorAt(1, red.darker(160));
    p.setBrush(bulbShade);
    // The mercury bulb is 72% of the glass bulb's radius, leaving a ring of glass around it.
    p.drawEllipse(QPointF(t.tubeX, t.bulbY), t.bulbR * 0.72, t.bulbR * 0.72);
}
