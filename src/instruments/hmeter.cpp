/*
 * Draws a horizontal bar meter from one cached layout. layout() works out the font size, the tick
 * set, the side margins and the track rectangle, and keeps them until the widget size or
 * faceGeneration() changes. paintFace draws the scale and the empty track from that layout.
 * paintValue draws the filled bar, its edge line and the markers, and calls paintUnit to write the
 * unit text below. Each of them returns early when the layout is not marked drawn, which happens
 * when the widget is under 30 by 20 pixels.
 */
#include "instruments/hmeter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

struct HMeter::Layout {
    bool drawn = false; // big enough to show anything
    qreal px = 9;
    Ticks ticks;
    qreal left = 0;
    qreal right = 0;
    qreal major = 0;
    QRectF track;
};

HMeter::HMeter(QWidget *parent)
    : Gauge(parent)
{
}

HMeter::~HMeter() = default;

const HMeter::Layout &HMeter::layout() const
{
    // The cached layout is reused only while both the size and the face generation still match the
    // values stored with it.
    if (m_layout && m_layoutSize == size() && m_layoutGeneration == faceGeneration())
        return *m_layout;
    // A fresh Layout replaces the old one before the size check, so a widget that has shrunk too
    // far gets a cached layout with drawn false.
    m_layout = std::make_unique<Layout>();
    m_layoutSize = size();
    m_layoutGeneration = faceGeneration();
    Layout &l = *m_layout;
    const qreal w = width();
    const qreal h = height();
    if (w < 30 || h < 20)
        return l;
    l.drawn = true;
    // Number font size follows the height: a 60 px widget gets 11.4 px, while a 30 px one would
    // get 5.7 and is raised to 9.
    l.px = std::clamp(h * 0.19, 9.0, 13.0);
    const QFontMetricsF fm(pixelFont(l.px));
    const double lo = lowEnd();
    const double hi = highEnd();

    // The end numbers stand centred on the end ticks, so keep half of the
    // widest one as margin; guess from the range ends, then refine.
    auto widestOf = [&](const Ticks &t) {
        qreal widest = 0;
        for (int i = 0; i < t.count; ++i)
            widest = std::max(widest, fm.horizontalAdvance(numberText(t.at(i), t.decimals)));
        return widest;
    };
    // The first margin comes from a rough tick set, because the real ticks can only be chosen once
    // the track width they must fit is known.
    qreal margin = std::max(4.0, widestOf(niceTicks(lo, hi, 5)) / 2 + 2);
    qreal left = margin;
    qreal right = w - margin;
    l.ticks = fittedTicks(lo, hi, 10, [&](const Ticks &t) {
        // A step is accepted when neighbouring major ticks are at least 1.5 label widths plus 6 px
        // apart. For a 0 to 100 range on a 200 px track with 18 px labels, a step of 10 gives 20
        // px and is refused (it needs 33), while a step of 20 gives 40 px and passes.
        return t.step / (hi - lo) * (right - left) >= widestOf(t) * 1.5 + 6;
    });
    // The margin is worked out again from the labels actually chosen, since they can be narrower
    // or wider than the first guess.
    margin = std::max(4.0, widestOf(l.ticks) / 2 + 2);
    l.left = margin;
    l.right = w - margin;

    l.major = std::max(4.0, h * 0.09);
    // The track starts below a row of numbers and a major tick, with 2 px to spare.
    const qreal trackTop = fm.height() + l.major + 2;
    const qreal trackH = std::max(6.0, h * 0.18);
    l.track = QRectF(l.left, trackTop, l.right - l.left, trackH);
    return l;
}

void HMeter::paintFace(QPainter &p) const
{
    const Layout &l = layout();
    if (!l.drawn)
        return;
    const QFont numberFont = pixelFont(l.px);
    const QFontMetricsF fm(numberFont);
    const double lo = lowEnd();
    const double hi = highEnd();
    const Ticks &ticks = l.ticks;
    const qreal left = l.left;
    const qreal right = l.right;
    const qreal major = l.major;

    // Scale above the track.
    const qreal lineWidth = std::max(1.0, l.px / 9.0);
    p.setPen(QPen(scaleColor(), lineWidth, Qt::SolidLine, Qt::FlatCap));
    const qreal baseY = l.track.top() - 1;
    p.drawLine(QPointF(left, baseY), QPointF(right, baseY));
    if (ticks.count > 0) {
        const double minorStep = ticks.step / ticks.minorPerMajor;
        // Minor ticks are drawn only when they would be at least 3 px apart; closer ones would
        // merge into a solid bar.
        if (minorStep / (hi - lo) * (right - left) >= 3) {
            // The 1e-9 stops a low end that is already a multiple of minorStep from being rounded
            // up to the next minor tick.
            const double firstMinor = std::ceil(lo / minorStep - 1e-9);
            // The loop bound caps the number of minor ticks even if the tick step is very small
            // compared with the range.
            for (int i = 0; i <= 12 * ticks.minorPerMajor + 1; ++i) {
                const double v = (firstMinor + i) * minorStep;
                // The small tolerance still lets a tick that lands on the high end be drawn when
                // rounding puts it just past hi.
                if (v > hi + minorStep * 1e-6)
                    break;
                const qreal x = along(v, left, right);
                p.drawLine(QPointF(x, baseY), QPointF(x, baseY - major * 0.5));
            }
        }
        p.setPen(QPen(scaleColor(), lineWidth * 1.5, Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < ticks.count; ++i) {
            const qreal x = along(ticks.at(i), left, right);
            p.drawLine(QPointF(x, baseY), QPointF(x, baseY - major));
        }
        p.setFont(numberFont);
        p.setPen(scaleFontColor());
        for (int i = 0; i < ticks.count; ++i) {
            const QString s = numberText(ticks.at(i), ticks.decimals);
            const qreal x = along(ticks.at(i), left, right);
            const qreal tw = fm.horizontalAdvance(s);
            // Each label is centred over its tick and sits directly above the major tick's top.
            p.drawText(QRectF(x - tw / 2 - 1, baseY - major - 1 - fm.height(), tw + 2, fm.height()),
                       Qt::AlignCenter, s);
        }
    }

    // The empty track.
    p.setPen(QPen(outerBevelColor().lighter(200), 1));
    p.setBrush(QColor(16, 18, 22));
    // The track is widened by 2 px on each side, so the bar's edge line still falls inside it at
    // either end.
    p.drawRoundedRect(l.track.adjusted(-2, 0, 2, 0), 2, 2);
}

void HMeter::paintValue(QPainter &p) const
{
    const Layout &l = layout();
    if (!l.drawn)
        return;
    // paintUnit changes the pen, so it runs between save and restore before the bar is drawn.
    p.save();
    paintUnit(p);
    p.restore();
    const qreal h = height();
    const QRectF &track = l.track;
    const qreal left = l.left;
    const qreal right = l.right;

    // The bar.
    const qreal valueX = along(drawnValue(), left, right);
    const QColor blue(30, 150, 255);
    QLinearGradient shade(0, track.top(), 0, track.bottom());
    shade.setColorAt(0, blue.lighter(160));
    shade.setColorAt(0.45, blue);
    shade.setColorAt(1, blue.darker(180));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRect(QRectF(left, track.top() + 2, valueX - left, track.height() - 4));
    p.setPen(QPen(blue.lighter(180), 1.5));
    // A brighter line marks the exact value position at the right end of the fill.
    p.drawLine(QPointF(valueX, track.top() + 2), QPointF(valueX, track.bottom() - 2));

    const qreal markerSize = std::max(5.0, h * 0.08);
    if (markersDrawn()) {
        const qreal tipY = track.bottom() + 1;
        drawMarker(p, QPointF(along(minMarker(), left, right), tipY), -90, markerSize, minMarkerColor());
        drawMarker(p, QPointF(along(maxMarker(), left, right), tipY), -90, markerSize, maxMarkerColor());
    }
}

void HMeter::paintUnit(QPainter &p) const
{
    const Layout &l = layout();
    if (!l.drawn || valueUnit().isEmpty())
        return;
    const qreal w = width();
    const qreal h = height();
    // Underneath, past the markers; it may be a whole line of figures.
    const qreal unitTop = l.track.bottom() + std::max(5.0, h * 0.08) + 1;
    // The unit text is only drawn when more than 6 px are left below the markers.
    if (h - unitTop > 6) {
        p.setPen(unitFontColor());
        drawFittedText(p, QRectF(2, unitTop, w - 4, h - unitTop), Qt::AlignCenter, valueUnit(),
                       pixelFont(l.px * 1.05, true), 8);
    }
}
