/*
 * Draws a round compass dial with a toothed metal rim. paintFace draws the rim, the dark face,
 * ticks every 15 degrees and the four cardinal letters. paintValue draws a wrapping pointer and
 * the hub over that face on each repaint. Both derive the same centre and face radius from the
 * smaller side, so the pointer stays aligned with the cached face.
 */
#include "instruments/geardial.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

GearDial::GearDial(QWidget *parent)
    : Gauge(parent)
{
    // A span of 360 maps one full turn to the range, and also makes niceTicks pick compass steps.
    setRange(0, 360);
}

void GearDial::paintFace(QPainter &p) const
{
    const double side = std::min(width(), height());
    // Below 16 pixels nothing is drawn, and paintValue uses the same limit.
    if (side < 16)
        return;
    const QPointF c(width() / 2.0, height() / 2.0);
    // For a side of 200: outer 99, tooth root 87.12, face 75.24.
    const double outer = side / 2.0 - 1;
    const double root = outer * 0.88;
    const double face = outer * 0.76;

    // Toothed rim: each tooth a trapezoid between root and outer radius.
    const int teeth = 24;
    const double pitch = 360.0 / teeth;
    QPolygonF gear;
    for (int i = 0; i < teeth; ++i) {
        const double a = i * pitch;
        // Each tooth adds five points, with a 15-degree pitch for 24 teeth. The next tooth's first
        // root point closes the gap between teeth.
        gear << onBearing(c, root, a - pitch * 0.5) << onBearing(c, root, a - pitch * 0.28)
             << onBearing(c, outer, a - pitch * 0.18) << onBearing(c, outer, a + pitch * 0.18)
             << onBearing(c, root, a + pitch * 0.28);
    }
    const QColor metal = outerBevelColor();
    QLinearGradient shade(c - QPointF(outer, outer), c + QPointF(outer, outer));
    shade.setColorAt(0, metal.lighter(260));
    shade.setColorAt(0.5, metal.lighter(140));
    shade.setColorAt(1, metal.darker(200));
    p.setPen(QPen(metal.darker(250), 1));
    p.setBrush(shade);
    p.drawPolygon(gear);

    QRadialGradient faceShade(c - QPointF(0, face * 0.3), face * 1.3);
    faceShade.setColorAt(0, QColor(40, 44, 50));
    faceShade.setColorAt(1, QColor(6, 7, 9));
    p.setBrush(faceShade);
    p.setPen(QPen(QColor(0, 0, 0), 1.5));
    p.drawEllipse(c, face, face);

    for (int deg = 0; deg < 360; deg += 15) {
        const bool major = deg % 90 == 0;
        const bool mid = deg % 45 == 0;
        // Multiples of 90 degrees get the longest ticks, other multiples of 45 get mid-length
        // ticks, and the rest get short ones.
        const double len = face * (major ? 0.20 : mid ? 0.13 : 0.07);
        p.setPen(QPen(scaleColor(), std::max(1.0, face * (major ? 0.05 : 0.025)), Qt::SolidLine,
                      Qt::FlatCap));
        p.drawLine(onBearing(c, face - 1, deg), onBearing(c, face - 1 - len, deg));
    }

    // Letters appear only from 80 pixels, at 11% of the side and at least 9 pixels.
    if (side >= 80) {
        const double px = std::max(9.0, side * 0.11);
        p.setFont(pixelFont(px, true));
        const double r = face * 0.78 - px * 0.9;
        const char *names[] = {"N", "E", "S", "W"};
        for (int i = 0; i < 4; ++i) {
            const QPointF at = onBearing(c, r, i * 90);
            // North is written in red.
            p.setPen(i == 0 ? QColor(255, 70, 50) : scaleColor());
            p.drawText(QRectF(at.x() - px, at.y() - px, 2 * px, 2 * px), Qt::AlignCenter,
                       QString::fromLatin1(names[i]));
        }
    }

}

void GearDial::paintValue(QPainter &p) const
{
    const double side = std::min(width(), height());
    if (side < 16)
        return;
    const QPointF c(width() / 2.0, height() / 2.0);
    const double face = (side / 2.0 - 1) * 0.76;

    if (valueGiven() && std::isfinite(value())) {
        const double lo = lowEnd();
        double t = (value() - lo) / (highEnd() - lo);
        if (std::isfinite(t)) {
            // The raw value wraps instead of clamping. In 0..360, 450 gives t 1.25, which becomes
            // 0.25, or east, and -90 gives -0.25, which becomes 0.75, or west.
            t -= std::floor(t);
            const double a = t * 360.0;
            const double half = std::max(2.5, face * 0.11);
            // A kite shape: the tip at 0.95 of the face, the tail at 0.35 on the opposite side,
            // and the sides at half-width off the pivot.
            QPolygonF pointer{onBearing(c, face * 0.95, a), onBearing(c, half, a + 90),
                              onBearing(c, face * 0.35, a + 180), onBearing(c, half, a - 90)};
            p.setPen(QPen(QColor(90, 20, 0), 1));
            p.setBrush(QColor(255, 90, 20));
            p.drawPolygon(pointer);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 190, 150, 150));
            // A translucent sheen over one half of the tip gives the pointer a ridge.
            p.drawPolygon(QPolygonF{onBearing(c, face * 0.95, a), onBearing(c, half, a - 90), c});
        }
    }

    // The hub is drawn even when no value has been given.
    drawHub(p, c, std::max(2.5, face * 0.12));
}
