/*
 * Implements the base that all instruments share. The setters store the range, captions, value,
 * markers and colours, and return early when nothing changed. A change that the cached face
 * depends on also bumps the face generation, and each change then asks for a repaint. paintEvent
 * rebuilds the face pixmap only when the generation, the widget size or the device pixel ratio has
 * moved, draws that pixmap, and then paints the value layer on top each time. lowEnd, highEnd,
 * fraction and drawnValue turn any stored range, including inverted, empty or non-finite ones,
 * into a finite ordered interval that the tick, scale and text helpers build on.
 */
#include "instruments/gauge.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// NaN marks a marker as unset: markersDrawn hides it, and setValue takes the first finite value
// for it instead of comparing.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// NaN equals NaN here, so feeding the same missing value twice repaints nothing.
bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

// m_min and m_max get no default in the class, so they are set to NaN here, which is what makes
// the first finite setValue set both markers.
Gauge::Gauge(QWidget *parent)
    : QWidget(parent)
    , m_min(notANumber)
    , m_max(notANumber)
{
}

void Gauge::setValueFrom(double v)
{
    if (same(m_from, v))
        return;
    m_from = v;
    // The range moves the scale ticks and numbers that are painted into the face, so the cached
    // pixmap must be rebuilt and not merely drawn again.
    invalidateFace();
    update();
}

void Gauge::setValueTo(double v)
{
    if (same(m_to, v))
        return;
    m_to = v;
    invalidateFace();
    update();
}

void Gauge::setRange(double from, double to)
{
    // Both ends are compared first, so repeating the current range costs nothing, and a real
    // change bumps the generation once for both ends.
    if (same(m_from, from) && same(m_to, to))
        return;
    m_from = from;
    m_to = to;
    invalidateFace();
    update();
}

void Gauge::setValueUnit(const QString &unit)
{
    if (m_unit == unit)
        return;
    // The unit text belongs to the value layer, so only a repaint is needed here and the face is
    // kept.
    m_unit = unit;
    update();
}

void Gauge::setName1(const QString &s)
{
    if (m_name1 == s)
        return;
    m_name1 = s;
    // Captions are part of the face, so the pixmap is rebuilt.
    invalidateFace();
    update();
}

void Gauge::setName2(const QString &s)
{
    if (m_name2 == s)
        return;
    m_name2 = s;
    invalidateFace();
    update();
}

void Gauge::setValue(double v)
{
    // The first call always counts as a change, even when v equals the initial 0, because a
    // pointer must now appear where none was drawn.
    bool changed = !m_valueGiven || !same(m_value, v);
    m_value = v;
    m_valueGiven = true;
    // Only finite values move the markers. With markers unset, setValue(12) gives min = max = 12,
    // then setValue(8) gives min 8 and max 12, and setValue(NaN) is stored while both markers
    // stay.
    if (std::isfinite(v)) {
        const double newMin = std::isnan(m_min) ? v : std::min(m_min, v);
        const double newMax = std::isnan(m_max) ? v : std::max(m_max, v);
        // A marker that moves forces a repaint even when the value itself repeats.
        if (!same(newMin, m_min) || !same(newMax, m_max))
            changed = true;
        m_min = newMin;
        m_max = newMax;
    }
    // Value and markers belong to the value layer, so the face is not invalidated.
    if (changed)
        update();
}

void Gauge::setMinMarker(double v)
{
    if (same(m_min, v))
        return;
    // Markers set directly need not be ordered: markersDrawn simply hides a crossed pair.
    m_min = v;
    update();
}

void Gauge::setMaxMarker(double v)
{
    if (same(m_max, v))
        return;
    m_max = v;
    update();
}

void Gauge::setMarkersVisible(bool on)
{
    if (m_markersVisible == on)
        return;
    m_markersVisible = on;
    update();
}

// Each colour setter compares, stores, bumps the face generation and repaints. This holds for
// every role, including those drawn only in the value layer.
#define GAUGE_COLOUR_SETTER(setter, member) \
    void Gauge::setter(const QColor &c)     \
    {                                       \
        if (member == c)                    \
            return;                         \
        member = c;                         \
        invalidateFace();                   \
        update();                           \
    }

GAUGE_COLOUR_SETTER(setOuterBevelColor, m_outerBevel)
GAUGE_COLOUR_SETTER(setValueBevelColor, m_valueBevel)
GAUGE_COLOUR_SETTER(setScaleColor, m_scale)
GAUGE_COLOUR_SETTER(setScaleFontColor, m_scaleFont)
GAUGE_COLOUR_SETTER(setUnitFontColor, m_unitFont)
GAUGE_COLOUR_SETTER(setValueFontColor, m_valueFont)
GAUGE_COLOUR_SETTER(setFontColor, m_font)

#undef GAUGE_COLOUR_SETTER

void Gauge::paintEvent(QPaintEvent *)
{
    // A zero-sized widget would need an empty pixmap, so nothing is painted.
    if (width() <= 0 || height() <= 0)
        return;
    QPainter p(this);
    // The ratio of what is painted on: the window's backing store, or the
    // image of a grab() or render(), which may differ from the screen's.
    const qreal ratio = p.paintEngine()->paintDevice()->devicePixelRatioF();
    // The face size in device pixels: a 200x100 widget at ratio 1.5 needs a 300x150 pixmap.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // Size and ratio are not part of the generation, so they are compared on their own, and a grab
    // at another ratio rebuilds the face.
    if (m_face.isNull() || m_faceBuiltAt != m_faceGeneration || m_face.size() != pixels
        || m_face.devicePixelRatio() != ratio) {
        m_face = QPixmap(pixels);
        // With the ratio set on the pixmap, paintFace draws in logical widget coordinates, and
        // drawing it at 0,0 covers the widget exactly.
        m_face.setDevicePixelRatio(ratio);
        // A transparent fill lets the widget background show wherever the face paints nothing, for
        // example outside a round dial.
        m_face.fill(Qt::transparent);
        QPainter fp(&m_face);
        fp.setRenderHint(QPainter::Antialiasing);
        fp.setRenderHint(QPainter::TextAntialiasing);
        paintFace(fp);
        // Recording the generation makes the next paint reuse this pixmap until a setter or
        // invalidateFace bumps the generation again.
        m_faceBuiltAt = m_faceGeneration;
    }
    p.drawPixmap(0, 0, m_face);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The value layer is painted on every paint event, over the face, with its own render hints
    // because this painter is a different one from the face's.
    paintValue(p);
}

void Gauge::changeEvent(QEvent *event)
{
    // Faces use pixelFont, which starts from font(), so a font change must rebuild the face. The
    // base class still handles the event afterwards.
    if (event->type() == QEvent::FontChange)
        invalidateFace();
    QWidget::changeEvent(event);
}

// The default face and value layer paint nothing, so an instrument that overrides neither shows an
// empty widget.
void Gauge::paintFace(QPainter &) const
{
}

void Gauge::paintValue(QPainter &) const
{
}

// An inverted range from 100 to 0 gives 0 here. For an empty or half non-finite range the interval
// is centred on the finite end: from = to = 20 gives 19.5, from NaN with to 50 gives 49.5, and
// both non-finite gives -0.5.
double Gauge::lowEnd() const
{
    const bool fromOk = std::isfinite(m_from);
    const bool toOk = std::isfinite(m_to);
    if (fromOk && toOk && m_from != m_to)
        return std::min(m_from, m_to);
    const double centre = fromOk ? m_from : (toOk ? m_to : 0.0);
    return centre - 0.5;
}

// Mirrors lowEnd, so the fallback interval always has width 1 around the same centre.
double Gauge::highEnd() const
{
    const bool fromOk = std::isfinite(m_from);
    const bool toOk = std::isfinite(m_to);
    if (fromOk && toOk && m_from != m_to)
        return std::max(m_from, m_to);
    const double centre = fromOk ? m_from : (toOk ? m_to : 0.0);
    return centre + 0.5;
}

double Gauge::fraction(double v) const
{
    if (!std::isfinite(v))
        return 0;
    const double lo = lowEnd();
    const double hi = highEnd();
    // Halved so that a range spanning most of the doubles does not overflow.
    const double f = (v / 2 - lo / 2) / (hi / 2 - lo / 2);
    // When the centre is so large that adding 0.5 changes nothing, lo equals hi and the division
    // yields NaN or infinity. That reads as 0.
    if (!std::isfinite(f))
        return 0;
    return std::clamp(f, 0.0, 1.0);
}

double Gauge::drawnValue() const
{
    const double lo = lowEnd();
    const double hi = highEnd();
    // NaN is drawn at the low end, while infinities clamp to the nearer end.
    if (std::isnan(m_value))
        return lo;
    return std::clamp(m_value, lo, hi);
}

bool Gauge::markersDrawn() const
{
    // A crossed pair (max below min) or a NaN marker is not drawn, even when markers are visible.
    return m_markersVisible && std::isfinite(m_min) && std::isfinite(m_max) && m_max >= m_min;
}

Gauge::Ticks Gauge::niceTicks(double lo, double hi, int maxIntervals)
{
    Ticks t;
    const double span = hi - lo;
    // A non-finite or non-positive span yields a Ticks with step 0 and count 0.
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(span) || !(span > 0))
        return t;
    maxIntervals = std::max(1, maxIntervals);
    // A full turn reads best in compass steps.
    if (span == 360) {
        // With maxIntervals 6: 360/30 = 12 and 360/45 = 8 are too many, 360/90 = 4 fits, so the
        // ticks are 0, 90, 180, 270 and 360 for a range 0..360. Step 360 is taken when nothing
        // finer fits.
        for (double step : {30.0, 45.0, 90.0, 180.0, 360.0}) {
            if (span / step <= maxIntervals + 1e-9 || step == 360.0) {
                t.step = step;
                t.firstIndex = std::ceil(lo / step - 1e-9);
                t.count = int(std::floor(hi / step + 1e-9) - t.firstIndex + 1);
                t.decimals = 0;
                t.minorPerMajor = 3;
                return t;
            }
        }
    }
    // With lo 0, hi 30 and 12 intervals, raw is 2.5 and magnitude is 1. Step 1 gives 30 intervals
    // and step 2 gives 15, both too many, so 5 is chosen: ticks 0 to 30, count 7.
    const double raw = span / maxIntervals;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // A tiny span can underflow the magnitude to 0, and a huge one can overflow it, and either
    // leaves no ticks.
    if (!(magnitude > 0) || !std::isfinite(magnitude))
        return t;
    // The loop always finds a step by m = 10 at the latest, since raw is below ten times the
    // magnitude.
    double step = 10 * magnitude;
    int multiple = 10;
    for (int m : {1, 2, 5, 10}) {
        if (span / (m * magnitude) <= maxIntervals + 1e-9) {
            step = m * magnitude;
            multiple = m;
            break;
        }
    }
    // The 1e-9 slack lets a limit that is a multiple of the step, up to rounding, keep its tick.
    const double first = std::ceil(lo / step - 1e-9);
    const double last = std::floor(hi / step + 1e-9);
    if (!std::isfinite(first) || !std::isfinite(last) || last < first)
        return t;
    t.step = step;
    t.firstIndex = first;
    // Capped at maxIntervals + 2 ticks.
    t.count = int(std::min(last - first + 1, double(maxIntervals + 2)));
    // A step of 0.2 needs 1 decimal, a step of 0.05 needs 2, and no step gets more than 6.
    t.decimals = step >= 1 ? 0 : std::min(6, int(std::ceil(-std::log10(step) - 1e-9)));
    // A step of two units splits into 4 minors of 0.5. Steps of 1, 5 or 10 units split into 5.
    t.minorPerMajor = multiple == 2 ? 4 : 5;
    return t;
}

Gauge::Ticks Gauge::fittedTicks(double lo, double hi, int maxIntervals,
                                const std::function<bool(const Ticks &)> &fits)
{
    // Tries the densest ticks first and thins them. Empty ticks are returned at once without
    // asking fits.
    for (int n = std::max(1, maxIntervals); n > 1; --n) {
        const Ticks t = niceTicks(lo, hi, n);
        if (t.count == 0 || fits(t))
            return t;
    }
    // When no denser set fits, one interval is drawn anyway.
    return niceTicks(lo, hi, 1);
}

QString Gauge::numberText(double v, int decimals)
{
    // A value not measured yet reads as the other read-outs' "---".
    if (!std::isfinite(v))
        return QStringLiteral("---");
    QString s = std::abs(v) >= 1e7 ? QString::number(v, 'g', 4) : QString::number(v, 'f', decimals);
    // A tick a hair below zero must not read "-0".
    bool allZero = true;
    for (QChar c : s) {
        if (c != u'-' && c != u'0' && c != u'.') {
            allZero = false;
            break;
        }
    }
    // A value of -0.0001 with 2 decimals prints "-0.00" and becomes "0.00". Text in exponent form
    // contains a digit or 'e', so it is never treated as all-zero.
    if (allZero && s.startsWith(u'-'))
        s.remove(0, 1);
    return s;
}

int Gauge::valueDecimals() const
{
    // A span of 1000 gives 0 decimals, 100 gives 1, and 2 gives 2.
    const double span = highEnd() - lowEnd();
    if (span >= 500)
        return 0;
    if (span >= 5)
        return 1;
    return 2;
}

QString Gauge::valueWithUnit() const
{
    const QString number = numberText(m_value, valueDecimals());
    // A unit of only spaces counts as none, so no trailing blank is added.
    const QString unit = m_unit.trimmed();
    if (unit.isEmpty())
        return number;
    return number + u' ' + unit;
}

QFont Gauge::pixelFont(qreal px, bool bold) const
{
    QFont f = font();
    // px is rounded, and nothing below 9 pixels is ever returned.
    f.setPixelSize(std::max(9, int(std::lround(px))));
    f.setBold(bold);
    return f;
}

QFont Gauge::fittedFont(const QFont &f, const QString &text, qreal width, int minPx)
{
    QFont fitted = f;
    // A font sized in points reports pixelSize -1, so fitting starts from 12 pixels.
    int px = f.pixelSize() > 0 ? f.pixelSize() : 12;
    fitted.setPixelSize(px);
    // Shrinks one pixel at a time and stops at minPx. A font already at or below minPx is left as
    // it is.
    while (px > minPx && QFontMetricsF(fitted).horizontalAdvance(text) > width) {
        --px;
        fitted.setPixelSize(px);
    }
    return fitted;
}

void Gauge::drawFittedText(QPainter &p, const QRectF &rect, int align, const QString &text,
                           const QFont &f, int minPx)
{
    if (text.isEmpty() || rect.width() <= 0)
        return;
    const QFont fitted = fittedFont(f, text, rect.width(), minPx);
    p.setFont(fitted);
    // Text still too wide at the smallest size is cut with an ellipsis rather than overflowing
    // rect.
    const QString shown = QFontMetricsF(fitted).elidedText(text, Qt::ElideRight, rect.width());
    p.drawText(rect, align, shown);
}

QPointF Gauge::onBearing(const QPointF &c, double r, double a)
{
    const double rad = qDegreesToRadians(a);
    // Screen y grows downward, so bearing 0 lands at (c.x, c.y - r) and bearing 90 at (c.x + r,
    // c.y).
    return QPointF(c.x() + r * std::sin(rad), c.y() - r * std::cos(rad));
}

QColor Gauge::minMarkerColor()
{
    return QColor(40, 150, 255);
}

QColor Gauge::maxMarkerColor()
{
    return QColor(255, 50, 40);
}

void Gauge::drawMarker(QPainter &p, const QPointF &tip, qreal angleDeg, qreal size, const QColor &c)
{
    const qreal a = qDegreesToRadians(angleDeg);
    const QPointF dir(std::cos(a), std::sin(a));
    const QPointF side(-dir.y(), dir.x());
    // The base lies size behind the tip, and each base corner sits 0.6 x size to the side, so the
    // triangle is 1.2 x size wide.
    const QPointF base = tip - dir * size;
    const QPolygonF tri{tip, base + side * (size * 0.6), base - side * (size * 0.6)};
    p.save();
    p.setPen(QPen(c.darker(170), 1));
    p.setBrush(c);
    p.drawPolygon(tri);
    p.restore();
}

void Gauge::drawValueBox(QPainter &p, const QRectF &rect) const
{
    p.save();
    // The half-pixel inset puts 1-pixel lines on pixel centres, so they stay sharp.
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(m_valueBevel);
    p.drawRoundedRect(r, 3, 3);
    // A sunken edge that still shows when the box colour is the window's black.
    QColor shade = m_valueBevel.lightness() > 128 ? m_valueBevel.darker(160) : QColor(20, 20, 20);
    QColor light = m_valueBevel.lightness() > 128 ? m_valueBevel.lighter(130) : QColor(120, 120, 120);
    QPainterPath box;
    box.addRoundedRect(r, 3, 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(light, 1));
    p.drawPath(box);
    p.setPen(QPen(shade, 1));
    // A dark line one pixel below the top edge, kept 2 pixels from the rounded corners, gives the
    // sunken look.
    p.drawLine(QPointF(r.left() + 2, r.top() + 1), QPointF(r.right() - 2, r.top() + 1));
    p.restore();
}

void Gauge::drawValueText(QPainter &p, const QRectF &rect, const QString &text, qreal px) const
{
    p.save();
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(m_valueFont);
    // The text keeps 2 pixels from each side of the box and is bold.
    drawFittedText(p, r.adjusted(2, 0, -2, 0), Qt::AlignCenter, text, pixelFont(px, true));
    p.restore();
}

void Gauge::drawVerticalScale(QPainter &p, qreal x, qreal yLow, qreal yHigh, int side, qreal majorLength,
                              qreal room, qreal px, ScaleNumbers numbers) const
{
    const double lo = lowEnd();
    const double hi = highEnd();
    // Screen y grows downward, so length is positive when the low end is drawn below the high end.
    // A scale of 2 pixels or less draws nothing.
    const double length = yLow - yHigh;
    if (length <= 2)
        return;
    QFont f = pixelFont(px);
    QFontMetricsF fm(f);
    const Ticks ticks = fittedTicks(lo, hi, 12, [&](const Ticks &t) {
        // Majors must sit at least 1.15 lines apart. For 0..100 over 200 pixels with a 14-pixel
        // line, 16.1 pixels are needed, and a step of 10 gives 20, so it fits.
        return t.step / (hi - lo) * length >= fm.height() * 1.15;
    });

    // Numbers narrower than the room, shrinking the font if they must.
    qreal widest = 0;
    for (int i = 0; i < ticks.count; ++i)
        widest = std::max(widest, fm.horizontalAdvance(numberText(ticks.at(i), ticks.decimals)));
    // The font shrinks one pixel at a time until the widest number fits the room, but not below 8
    // pixels.
    while (widest > room && f.pixelSize() > 8) {
        f.setPixelSize(f.pixelSize() - 1);
        fm = QFontMetricsF(f);
        widest = 0;
        for (int i = 0; i < ticks.count; ++i)
            widest = std::max(widest, fm.horizontalAdvance(numberText(ticks.at(i), ticks.decimals)));
    }

    p.save();
    // Lines thicken with the text size: px 18 gives width 2, and the width is at least 1.
    const qreal lineWidth = std::max(1.0, px / 9.0);
    p.setPen(QPen(m_scale, lineWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x, yLow), QPointF(x, yHigh));
    if (ticks.count > 0) {
        const double minorStep = ticks.step / ticks.minorPerMajor;
        const double firstMinor = std::ceil(lo / minorStep - 1e-9);
        // Minor ticks only where they stay apart.
        if (minorStep / (hi - lo) * length >= 3) {
            // The loop bound keeps a runaway count in check. The break stops at the first minor
            // past hi, allowing for rounding.
            for (int i = 0; i <= 14 * ticks.minorPerMajor + 1; ++i) {
                const double v = (firstMinor + i) * minorStep;
                if (v > hi + minorStep * 1e-6)
                    break;
                const qreal y = along(v, yLow, yHigh);
                p.drawLine(QPointF(x, y), QPointF(x + side * majorLength * 0.5, y));
            }
        }
        p.setPen(QPen(m_scale, lineWidth * 1.5, Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < ticks.count; ++i) {
            const qreal y = along(ticks.at(i), yLow, yHigh);
            p.drawLine(QPointF(x, y), QPointF(x + side * majorLength, y));
        }
        p.setFont(f);
        p.setPen(m_scaleFont);
        const qreal textX = x + side * (majorLength + 2);
        auto write = [&](double v, const QString &s) {
            const qreal y = along(v, yLow, yHigh);
            // The label box is room pixels wide on the ticks' side, centred on the tick's height.
            const QRectF r = side > 0 ? QRectF(textX, y - fm.height() / 2, room, fm.height())
                                      : QRectF(textX - room, y - fm.height() / 2, room, fm.height());
            p.drawText(r, Qt::AlignVCenter | (side > 0 ? Qt::AlignLeft : Qt::AlignRight), s);
        };
        if (numbers == ScaleNumbers::Ends) {
            // The limits themselves, which need not fall on a tick (1.18 in.
            // of rain): one decimal more than the ticks when they need it.
            for (const double v : {lo, hi}) {
                int decimals = ticks.decimals;
                // For limits 0 and 1.18 with 1-decimal ticks, "1.2" differs from 1.18, so 2
                // decimals give "1.18". At most one decimal is added.
                while (decimals < ticks.decimals + 1
                       && std::fabs(numberText(v, decimals).toDouble() - v) > 1e-9 * std::max(1.0, std::fabs(v)))
                    ++decimals;
                write(v, numberText(v, decimals));
            }
        } else {
            for (int i = 0; i < ticks.count; ++i) {
                const double v = ticks.at(i);
                const qreal y = along(v, yLow, yHigh);
                // Inner numbers keep a line's height from the ends, where another
                // scale writes its limits.
                if (numbers == ScaleNumbers::Inner
                    && (std::fabs(y - yLow) < fm.height() || std::fabs(y - yHigh) < fm.height()))
                    continue;
                write(v, numberText(v, ticks.decimals));
            }
        }
    }
    p.restore();
}

qreal Gauge::captionsBottom(const QRectF &area, qreal px) const
{
    qreal top = area.top();
    // Each non-empty caption takes px + 3 pixels. An empty name1 takes none, so name2 moves up to
    // the top.
    for (const QString &caption : {name1(), name2()}) {
        if (!caption.isEmpty())
            top += px + 3;
    }
    return top;
}

void Gauge::drawCaptions(QPainter &p, const QRectF &area, qreal px) const
{
    qreal top = area.top();
    p.setPen(fontColor());
    for (const QString &caption : {name1(), name2()}) {
        if (caption.isEmpty())
            continue;
        drawFittedText(p, QRectF(area.left(), top, area.width(), px + 3), Qt::AlignCenter, caption, pixelFont(px));
        top += px + 3;
    }
}

void Gauge::paintInBands(QPainter &p, const QRectF &bounds, const std::function<void()> &draw)
{
    // Rows per band: a slanted antialiased edge gives a few spans a row.
    constexpr int rows = 12;
    const QTransform toDevice = p.deviceTransform();
    bool invertible = false;
    const QTransform toLogical = toDevice.inverted(&invertible);
    // Only upright painting has bands that are rows of the device.
    if (!invertible || toDevice.type() > QTransform::TxScale || !bounds.isValid()) {
        draw();
        return;
    }
    const QRectF mapped = toDevice.mapRect(bounds);
    const int top = int(std::floor(mapped.top()));
    const int bottom = int(std::ceil(mapped.bottom()));
    // Bounds spanning 12 device rows or fewer are drawn in a single pass.
    if (bottom - top <= rows) {
        draw();
        return;
    }
    // The bounds only place the band edges: the first and last bands run on
    // past them and every band is as wide as any device, so a pen or an
    // antialiased edge beyond the bounds is never cut off.
    constexpr qreal far = 1 << 20;
    // For bounds on device rows 0 to 30, the bands start at 0, 12 and 24, clipped from -far to 12,
    // then 12 to 24, then 24 to far.
    for (int y = top; y < bottom; y += rows) {
        const qreal from = y == top ? -far : y;
        const qreal to = y + rows >= bottom ? far : y + rows;
        p.save();
        // IntersectClip keeps any clip already set, and restore puts it back after each band.
        p.setClipRect(toLogical.mapRect(QRectF(-far, from, 2 * far, to - from)), Qt::IntersectClip);
        draw();
        p.restore();
    }
}

void Gauge::drawHub(QPainter &p, const QPointF &centre, qreal radius)
{
    // The gradient's centre is shifted up and left of the hub, so the cap looks lit from the top
    // left.
    QRadialGradient shade(centre - QPointF(radius * 0.4, radius * 0.4), radius * 1.6);
    shade.setColorAt(0, QColor(230, 230, 230));
    shade.setColorAt(1, QColor(60, 60, 60));
    p.setBrush(shade);
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.drawEllipse(centre, radius, radius);
}

QRectF Gauge::valueBoxRect(const QRectF &area, qreal px)
{
    // The box is px x 1.6 + 4 pixels high, rounded, so px 10 gives a 20-pixel box flush with the
    // bottom of area.
    const qreal boxH = std::round(px * 1.6 + 4);
    return QRectF(area.left(), area.bottom() - boxH, area.width(), boxH);
}
