/*
 * Draws a compass on top of Gauge: paintFace draws the bevel, rose, star and letters, and
 * paintValue draws the markers, heading needle, set-point arrow and hub. dial() gives both
 * painters the same centre and radii, and angleOf maps any value onto the circle with wraparound.
 * The set point keeps its own flag for whether it was given, so it is drawn only after
 * setValueShould has been called and only while it is visible.
 */
#include "instruments/compass.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

Compass::Compass(QWidget *parent)
    : Gauge(parent)
{
    setRange(0, 360);
    setValueUnit(QStringLiteral("°"));
}

void Compass::setValueShould(double v)
{
    // A repeated value does nothing. NaN never equals itself, so two NaNs are compared separately
    // to avoid repainting for them.
    if (m_shouldGiven && (m_should == v || (std::isnan(m_should) && std::isnan(v))))
        return;
    m_should = v;
    m_shouldGiven = true;
    // A hidden set-point arrow does not change the picture, so no repaint is needed.
    if (m_setPointVisible)
        update();
}

void Compass::setSetPointVisible(bool on)
{
    if (m_setPointVisible == on)
        return;
    m_setPointVisible = on;
    update();
}

// The value's fraction of the span keeps only its part after the decimal point, so values wrap
// around the dial. With a 0..360 range, -90 gives t = -0.25, then 0.75, which is 270°. 720 gives t
// = 2, then 0°. A zero span makes t infinite or NaN, and the result is NaN.
double Compass::angleOf(double v) const
{
    if (!std::isfinite(v))
        return std::nan("");
    const double lo = lowEnd();
    const double span = highEnd() - lo;
    double t = (v - lo) / span;
    if (!std::isfinite(t))
        return std::nan("");
    t -= std::floor(t);
    return t * 360.0;
}

Compass::Dial Compass::dial() const
{
    Dial d;
    d.side = std::min(width(), height());
    // Below 20 px on the shorter side, neither painter draws anything.
    d.drawn = d.side >= 20;
    d.c = QPointF(width() / 2.0, height() / 2.0);
    d.outer = d.side / 2.0 - 1;
    // The bevel ring is at least 3 px or 7% of the outer radius. For example, a 150 px widget
    // gives outer = 74 and face = 74 − 5.18 = 68.82.
    d.face = d.outer - std::max(3.0, d.outer * 0.07);
    return d;
}

void Compass::paintFace(QPainter &p) const
{
    const auto [drawn, side, c, outer, face] = dial();
    if (!drawn)
        return;

    QLinearGradient ring(c - QPointF(outer, outer), c + QPointF(outer, outer));
    ring.setColorAt(0, outerBevelColor().lighter(190));
    ring.setColorAt(0.5, outerBevelColor());
    ring.setColorAt(1, outerBevelColor().darker(220));
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(c, outer, outer);

    QRadialGradient faceShade(c - QPointF(0, face * 0.3), face * 1.3);
    faceShade.setColorAt(0, QColor(40, 46, 54));
    faceShade.setColorAt(1, QColor(6, 8, 10));
    p.setBrush(faceShade);
    p.setPen(QPen(scaleColor(), std::max(1.0, face * 0.015)));
    p.drawEllipse(c, face, face);

    // Rose: ticks every 5 degrees, longer every 10, longest every 30.
    const double tickOuter = face - 2;
    for (int deg = 0; deg < 360; deg += 5) {
        double len = face * 0.05;
        double pen = std::max(0.8, face * 0.012);
        // Every 30° is also a multiple of 10°, so it has to be tested first to get the longest
        // tick.
        if (deg % 30 == 0) {
            len = face * 0.13;
            pen *= 2;
        } else if (deg % 10 == 0) {
            len = face * 0.08;
            pen *= 1.4;
        }
        p.setPen(QPen(scaleColor(), pen, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(onBearing(c, tickOuter, deg), onBearing(c, tickOuter - len, deg));
    }

    // Faint star between the cardinal points.
    QPainterPath star;
    for (int i = 0; i < 8; ++i) {
        // Even i are the cardinal points (0°, 90°, …), which get the long rays, and the diagonals
        // get the short ones. Each ray is a narrow kite whose base points lie 45° to either side.
        const double r = (i % 2 == 0) ? face * 0.52 : face * 0.30;
        const QPointF tip = onBearing(c, r, i * 45);
        const QPointF left = onBearing(c, face * 0.08, i * 45 - 45);
        const QPointF right = onBearing(c, face * 0.08, i * 45 + 45);
        star.addPolygon(QPolygonF{c, left, tip, right, c});
    }
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(QColor(255, 255, 255, 22));
    p.drawPath(star);

    const double letterPx = std::max(10.0, side * 0.095);
    QFont letterFont = pixelFont(letterPx, true);
    p.setFont(letterFont);
    // The letters are placed inside the longest ticks, pulled in by most of a letter's height so
    // they do not touch them.
    const double letterR = face - face * 0.13 - letterPx * 0.85;
    const char *names[] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i) {
        const QPointF at = onBearing(c, letterR, i * 90);
        // Only "N", the first of the four, is drawn in red.
        p.setPen(i == 0 ? QColor(255, 70, 50) : scaleColor());
        p.drawText(QRectF(at.x() - letterPx, at.y() - letterPx, 2 * letterPx, 2 * letterPx),
                   Qt::AlignCenter, QString::fromLatin1(names[i]));
    }

}

void Compass::paintValue(QPainter &p) const
{
    const auto [drawn, side, c, outer, face] = dial();
    if (!drawn)
        return;

    // Markers on the rim.
    if (markersDrawn()) {
        for (auto [v, colour] : {std::pair{minMarker(), minMarkerColor()}, std::pair{maxMarker(), maxMarkerColor()}}) {
            // A marker whose value is NaN or infinite yields a NaN angle and is skipped, not drawn
            // at north.
            const double a = angleOf(v);
            if (std::isnan(a))
                continue;
            // drawMarker takes screen angles: 0 = right, 90 = down; inward here.
            drawMarker(p, onBearing(c, face - 1, a), a + 90, std::max(5.0, face * 0.09), colour);
        }
    }

    // Heading needle: slim, so the set-point arrow stays the pointer to read.
    const double heading = valueGiven() ? angleOf(value()) : std::nan("");
    if (!std::isnan(heading)) {
        const double half = std::max(1.5, face * 0.035);
        const QPointF tip = onBearing(c, face * 0.80, heading);
        const QPointF back = onBearing(c, face * 0.80, heading + 180);
        const QPointF l = onBearing(c, half, heading - 90);
        const QPointF r = onBearing(c, half, heading + 90);
        p.setPen(QPen(QColor(20, 20, 20), 1));
        p.setBrush(QColor(230, 230, 235));
        p.drawPolygon(QPolygonF{tip, l, back, r});
    }

    // Set-point arrow: broad, bright, with a swallow tail, the dial's main pointer.
    const double should = (m_setPointVisible && m_shouldGiven) ? angleOf(m_should) : std::nan("");
    if (!std::isnan(should)) {
        const double a = should;
        const double shaft = std::max(2.0, face * 0.055);
        const double headLen = face * 0.30;
        const double headHalf = face * 0.15;
        const double tipR = face * 0.86;
        const double tailR = face * 0.66;
        // u is the unit step towards bearing a, and n is u turned a quarter turn. A negative
        // `along` lies behind the centre, where the tail is drawn.
        auto at = [&](double along, double across) {
            // along: distance from centre towards a; across: to the right of it.
            const QPointF u = onBearing(QPointF(0, 0), 1, a);
            const QPointF n(-u.y(), u.x());
            return c + u * along + n * across;
        };
        // The outline runs from the tip to one barb, back along one side of the shaft, through the
        // notched swallow tail, and up the other side to the second barb.
        QPolygonF arrow{
            at(tipR, 0),
            at(tipR - headLen, headHalf),
            at(tipR - headLen * 0.8, shaft),
            at(-tailR + face * 0.12, shaft),
            at(-tailR, shaft + face * 0.08),
            at(-tailR - face * 0.04, shaft + face * 0.08),
            at(-tailR + face * 0.02, 0),
            at(-tailR - face * 0.04, -shaft - face * 0.08),
            at(-tailR, -shaft - face * 0.08),
            at(-tailR + face * 0.12, -shaft),
            at(tipR - headLen * 0.8, -shaft),
            at(tipR - headLen, -headHalf),
        };
        p.setPen(QPen(QColor(90, 50, 0), std::max(1.0, face * 0.012)));
        p.setBrush(QColor(255, 190, 0));
        p.drawPolygon(arrow);
        // Lit half of the head.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 160, 170));
        // This draws a translucent highlight over one half of the head, on top of the arrow
        // already drawn.
        p.drawPolygon(QPolygonF{at(tipR, 0), at(tipR - headLen, -headHalf), at(tipR - headLen * 0.8, 0)});
    }

    // The hub is drawn last so it covers where both pointers meet.
    drawHub(p, c, std::max(3.0, face * 0.07));
}
