/*
 * Paints a round meter with a 270-degree scale. geometry() derives every radius and the font size
 * from the smaller side of the widget at each call. paintFace draws the bevel, the face, the scale
 * arc, the ticks and the numbers, choosing a tick step whose labels do not collide. paintValue
 * draws the unit text and markers through paintUnitAndMarkers, inside save and restore, then draws
 * the needle and hub on top. Angles are in degrees counter-clockwise from 3 o'clock, as in
 * QPainter::drawArc.
 */
#include "instruments/meter270.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

constexpr double startAngle = 225; // degrees, counter-clockwise from 3 o'clock
constexpr double sweep = 270;

// Maps a fraction of the range to an angle: 0 gives 225 (lower left), 0.5 gives 90 (top) and 1
// gives -45 (lower right), so the scale runs clockwise.
double angleOf(double fraction)
{
    return startAngle - sweep * fraction;
}

QPointF polar(const QPointF &c, double r, double angleDeg)
{
    const double a = qDegreesToRadians(angleDeg);
    // The sine is subtracted because screen y grows downward while the angles count
    // counter-clockwise.
    return QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
}

} // namespace

struct Meter270::Geometry {
    QPointF centre;
    double outer = 0;    // outside of the bevel ring
    double face = 0;     // radius of the dial face
    double arc = 0;      // radius of the scale arc
    double major = 0;    // length of a major tick
    double minor = 0;
    double fontPx = 9;
};

Meter270::Meter270(QWidget *parent)
    : Gauge(parent)
{
    // A new meter shows 0 to 50 until another range is set.
    setRange(0, 50);
}

Meter270::Geometry Meter270::geometry() const
{
    Geometry g;
    // For a 150 by 150 widget: outer is 74, bevel is 5.18, face is 68.8, arc is 61.9, the major
    // tick is 7.6 and the font is 10.8 px.
    const double side = std::min(width(), height());
    g.centre = QPointF(width() / 2.0, height() / 2.0);
    g.outer = side / 2.0 - 1;
    const double bevel = std::max(3.0, g.outer * 0.07);
    g.face = g.outer - bevel;
    g.arc = g.face * 0.90;
    g.major = g.face * 0.11;
    g.minor = g.face * 0.055;
    g.fontPx = std::max(9.0, side * 0.072);
    return g;
}

void Meter270::paintFace(QPainter &p) const
{
    const Geometry g = geometry();
    // A face of 2 px or less is too small to draw anything.
    if (g.face <= 2)
        return;
    const QPointF c = g.centre;

    // Bevel ring: lit from the upper left.
    QLinearGradient ring(c - QPointF(g.outer, g.outer), c + QPointF(g.outer, g.outer));
    ring.setColorAt(0, outerBevelColor().lighter(190));
    ring.setColorAt(0.5, outerBevelColor());
    ring.setColorAt(1, outerBevelColor().darker(220));
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(c, g.outer, g.outer);

    QRadialGradient face(c - QPointF(0, g.face * 0.3), g.face * 1.3);
    face.setColorAt(0, QColor(48, 52, 58));
    face.setColorAt(1, QColor(8, 9, 11));
    p.setBrush(face);
    p.setPen(QPen(QColor(0, 0, 0, 160), 1));
    p.drawEllipse(c, g.face, g.face);

    const double lo = lowEnd();
    const double hi = highEnd();
    const QFont numberFont = pixelFont(g.fontPx);
    const QFontMetricsF fm(numberFont);

    // Numbers sit on a circle; a step fits when neighbouring labels keep clear.
    // Each label keeps the same gap from its tick whichever way it faces:
    // its centre moves in by its half-extent along the radius.
    auto labelRect = [&](double v, int decimals) {
        const QString s = numberText(v, decimals);
        const double a = angleOf(fraction(v));
        const double w = fm.horizontalAdvance(s);
        const double h = fm.ascent() + 1;
        const double rad = qDegreesToRadians(a);
        // extent is half the label's size measured along the radius. At the top (90 degrees) it is
        // half the height, at 0 degrees half the width, so labels near the sides move in further.
        const double extent = std::abs(std::cos(rad)) * w / 2 + std::abs(std::sin(rad)) * h / 2;
        const QPointF at = polar(c, g.arc - g.major - 2 - extent, a);
        return QRectF(at.x() - w / 2, at.y() - fm.height() / 2, w, fm.height());
    };
    const double gap = std::max(4.0, g.fontPx * 0.6);
    const Ticks ticks = fittedTicks(lo, hi, 10, [&](const Ticks &t) {
        for (int i = 1; i < t.count; ++i) {
            // Each label's rectangle is grown by gap across and half that up and down. Any overlap
            // with the next label rejects the whole tick step.
            if (labelRect(t.at(i - 1), t.decimals).adjusted(-gap, -gap / 2, gap, gap / 2)
                    .intersects(labelRect(t.at(i), t.decimals)))
                return false;
        }
        return true;
    });

    // Scale arc.
    const double scaleWidth = std::max(1.2, g.face * 0.02);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(scaleColor(), scaleWidth, Qt::SolidLine, Qt::FlatCap));
    const QRectF arcRect(c.x() - g.arc, c.y() - g.arc, 2 * g.arc, 2 * g.arc);
    // drawArc takes sixteenths of a degree, and the negative span sweeps clockwise from the lower
    // left.
    p.drawArc(arcRect, int(startAngle * 16), int(-sweep * 16));

    if (ticks.count > 0) {
        const double minorStep = ticks.step / ticks.minorPerMajor;
        const double firstMinor = std::ceil(lo / minorStep - 1e-9);
        p.setPen(QPen(scaleColor(), std::max(1.0, scaleWidth * 0.6), Qt::SolidLine, Qt::FlatCap));
        // The loop bound caps the number of minor ticks however small the step is.
        for (int i = 0; i <= 10 * ticks.minorPerMajor + 1; ++i) {
            const double v = (firstMinor + i) * minorStep;
            if (v > hi + minorStep * 1e-6)
                break;
            const double a = angleOf(fraction(v));
            p.drawLine(polar(c, g.arc, a), polar(c, g.arc - g.minor, a));
        }
        p.setPen(QPen(scaleColor(), scaleWidth * 1.4, Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < ticks.count; ++i) {
            const double a = angleOf(fraction(ticks.at(i)));
            p.drawLine(polar(c, g.arc, a), polar(c, g.arc - g.major, a));
        }
        p.setFont(numberFont);
        p.setPen(scaleFontColor());
        for (int i = 0; i < ticks.count; ++i)
            p.drawText(labelRect(ticks.at(i), ticks.decimals), Qt::AlignCenter,
                       numberText(ticks.at(i), ticks.decimals));
    }
}

void Meter270::paintUnitAndMarkers(QPainter &p) const
{
    const Geometry g = geometry();
    if (g.face <= 2)
        return;
    const QPointF c = g.centre;
    // Unit text in the open gap at the foot of the dial.
    if (!valueUnit().isEmpty()) {
        const double top = c.y() + g.face * 0.50;
        const double h = g.face * 0.30;
        // The half-width is the half-chord of the face circle at the bottom of the text box. That
        // bottom lies 0.8 face below the centre, so the half-width is sqrt(1 - 0.64) = 0.6 face,
        // times 0.98, or 0.588 face.
        const double halfWidth = std::sqrt(std::max(0.0, g.face * g.face - (top + h - c.y()) * (top + h - c.y()))) * 0.98;
        const QRectF r(c.x() - halfWidth, top, 2 * halfWidth, h);
        p.setPen(unitFontColor());
        drawFittedText(p, r, Qt::AlignCenter, valueUnit(), pixelFont(g.fontPx * 1.15, true), 9);
    }

    if (markersDrawn()) {
        const double size = std::max(5.0, g.face * 0.09);
        // A faint band shows the span the value has covered.
        const double a0 = angleOf(fraction(minMarker()));
        const double a1 = angleOf(fraction(maxMarker()));
        QColor band(255, 190, 0, 110);
        p.setPen(QPen(band, std::max(2.0, g.face * 0.035), Qt::SolidLine, Qt::FlatCap));
        // The band's radius puts its stroke just outside the scale arc rather than over the ticks.
        const double br = g.arc + std::max(2.0, g.face * 0.035) / 2 + 1;
        // a1 - a0 is negative when the maximum lies above the minimum, so the band is swept
        // clockwise from the minimum marker.
        p.drawArc(QRectF(c.x() - br, c.y() - br, 2 * br, 2 * br), int(a0 * 16), int((a1 - a0) * 16));
        for (auto [v, colour] : {std::pair{minMarker(), minMarkerColor()}, std::pair{maxMarker(), maxMarkerColor()}}) {
            const double a = angleOf(fraction(v));
            const QPointF tip = polar(c, g.arc + 1, a);
            // Points inward, towards the centre.
            drawMarker(p, tip, -a + 180, size, colour);
        }
    }
}

void Meter270::paintValue(QPainter &p) const
{
    const Geometry g = geometry();
    if (g.face <= 2)
        return;
    const QPointF c = g.centre;
    p.save();
    paintUnitAndMarkers(p);
    p.restore();

    // Needle, from a short tail behind the hub to the scale arc.
    const double a = angleOf(fraction(drawnValue()));
    const double rad = qDegreesToRadians(a);
    // This is the unit vector towards the value angle, with y flipped for screen coordinates; side
    // is perpendicular to it.
    const QPointF dir(std::cos(rad), -std::sin(rad));
    const QPointF side(-dir.y(), dir.x());
    const double baseHalf = std::max(2.5, g.face * 0.055);
    const QPointF tip = c + dir * (g.arc - 1);
    const QPointF tail = c - dir * (g.face * 0.18);
    // The needle is a five-point polygon: the tip at the arc, full width at the hub, and a
    // narrower tail behind the hub.
    QPolygonF needle{tip, c + side * baseHalf, tail + side * (baseHalf * 0.6),
                     tail - side * (baseHalf * 0.6), c - side * baseHalf};
    p.setPen(QPen(QColor(90, 10, 0), 1));
    p.setBrush(QColor(255, 72, 30));
    p.drawPolygon(needle);
    // A light stripe on one half gives the needle some depth.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 170, 130, 160));
    // Only the triangle on one side of the needle's axis gets the light stripe.
    p.drawPolygon(QPolygonF{tip, c + side * baseHalf, c});

    drawHub(p, c, std::max(4.0, g.face * 0.10));
}
