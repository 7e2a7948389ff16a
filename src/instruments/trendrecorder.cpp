/*
 * Stores a window of multi-channel records and paints them as traces across a sunken panel. Public
 * setters number channels from 1; internally they are indexed from 0 through the trendplot
 * helpers. m_records holds the records oldest first and is capped at m_capacity. m_first marks the
 * first drawn record and m_cursor the selected one; both shift when old records are dropped.
 * paintEvent lays out plotRect, then draws the grid and caption, then the clipped fill, lines and
 * cursor, and finally the value scale and time axis beside and below the plot. Mouse events move
 * the cursor when CursorLine is set.
 */
#include "instruments/trendrecorder.h"
#include "instruments/trendplot.h"

#include <QDateTime>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using trendplot::channelAt;
using trendplot::readChannel;
using trendplot::writeChannel;

namespace {

// Below this a unit squeezed under the top figure is no longer legible.
constexpr int minimumUnitPixels = 7;

// Where drawText puts a one-line text vertically centred in a box.
double baselineIn(const QRectF &box, const QFontMetricsF &m)
{
    // Example: a 20 px box with a 14 px line height and an 11 px ascent gives top + 3 + 11.
    return box.top() + (box.height() - m.height()) / 2 + m.ascent();
}

QString scaleText(double v, double span)
{
    // Decimals follow the span: a span of 100 shows 0 decimals, 10 shows 1, and 1 shows 2.
    const int decimals = span >= 50 ? 0 : span >= 5 ? 1 : 2;
    QString s = QString::number(v, 'f', decimals);
    // Removes the sign when a small negative value rounds to zero, so "-0.0" is shown as "0.0".
    if (s.startsWith(u'-') && s.toDouble() == 0)
        s.remove(0, 1);
    return s;
}

} // namespace

TrendRecorder::TrendRecorder(QWidget *parent)
    : QWidget(parent)
{
    // With tracking on, mouseMoveEvent arrives without a pressed button, so the cursor follows
    // hovering.
    setMouseTracking(true);
}

double TrendRecorder::valueFrom(int channel) const
{
    // A channel number out of range reads as NaN.
    return readChannel(m_channels, channel, &Channel::from, std::nan(""));
}

void TrendRecorder::setValueFrom(int channel, double v)
{
    // writeChannel returns false for an unknown channel or an unchanged value, so a repaint is
    // requested only on a real change; all setters below follow this pattern.
    if (writeChannel(m_channels, channel, &Channel::from, v))
        update();
}

double TrendRecorder::valueTo(int channel) const
{
    return readChannel(m_channels, channel, &Channel::to, std::nan(""));
}

void TrendRecorder::setValueTo(int channel, double v)
{
    if (writeChannel(m_channels, channel, &Channel::to, v))
        update();
}

void TrendRecorder::setRange(int channel, double from, double to)
{
    // Each setter may request an update; Qt merges them into one repaint.
    setValueFrom(channel, from);
    setValueTo(channel, to);
}

QColor TrendRecorder::channelColor(int channel) const
{
    return readChannel(m_channels, channel, &Channel::colour, QColor());
}

void TrendRecorder::setChannelColor(int channel, const QColor &c)
{
    if (writeChannel(m_channels, channel, &Channel::colour, c))
        update();
}

bool TrendRecorder::channelVisible(int channel) const
{
    return readChannel(m_channels, channel, &Channel::visible, false);
}

void TrendRecorder::setChannelVisible(int channel, bool visible)
{
    if (writeChannel(m_channels, channel, &Channel::visible, visible))
        update();
}

int TrendRecorder::penWidth(int channel) const
{
    return readChannel(m_channels, channel, &Channel::penWidth, 0);
}

void TrendRecorder::setPenWidth(int channel, int width)
{
    // The width is clamped before the comparison, so a request of 0 stores 1.
    width = std::clamp(width, 1, 20);
    if (writeChannel(m_channels, channel, &Channel::penWidth, width))
        update();
}

bool TrendRecorder::hidesOutOfRange(int channel) const
{
    return readChannel(m_channels, channel, &Channel::hideOutOfRange, false);
}

void TrendRecorder::setHidesOutOfRange(int channel, bool hide)
{
    if (writeChannel(m_channels, channel, &Channel::hideOutOfRange, hide))
        update();
}

QString TrendRecorder::valueUnit(int channel) const
{
    return readChannel(m_channels, channel, &Channel::unit, QString());
}

void TrendRecorder::setValueUnit(int channel, const QString &unit)
{
    if (writeChannel(m_channels, channel, &Channel::unit, unit))
        update();
}

void TrendRecorder::setFillChannelNo(int channel)
{
    // An unknown channel becomes 0, which paintEvent treats as no filled area.
    if (!channelAt(m_channels, channel))
        channel = 0;
    if (m_fillChannel == channel)
        return;
    m_fillChannel = channel;
    update();
}

void TrendRecorder::setCapacity(int records)
{
    // At least one record is kept; records already stored beyond the new capacity are trimmed at
    // once.
    m_capacity = std::max(1, records);
    dropOverflow();
    update();
}

void TrendRecorder::dropOverflow()
{
    if (m_records.size() <= size_t(m_capacity))
        return;
    const int dropped = int(m_records.size()) - m_capacity;
    m_records.erase(m_records.begin(), m_records.begin() + dropped);
    // m_first moves back by the number dropped, floored at 0: a first index of 10 with 3 dropped
    // becomes 7.
    m_first = std::max(0, m_first - dropped);
    if (m_cursor >= 0) {
        // The cursor stays on the same record; if that record was dropped, the cursor is cleared
        // and -1 is signalled.
        m_cursor -= dropped;
        if (m_cursor < 0) {
            m_cursor = -1;
            emit newCursorPos(-1);
        }
    }
}

void TrendRecorder::addRecord(const Values &values, qint64 msecs)
{
    Record r;
    r.msecs = msecs;
    for (int c = 0; c < channelCount; ++c) {
        const double from = m_channels[c].from;
        r.values[size_t(c)] = float(double(values[size_t(c)]) + (std::isfinite(from) ? std::fabs(from) : 0.0));
    }
    m_records.push_back(r);
    dropOverflow();
    update();
}

void TrendRecorder::setRecords(std::vector<Record> records)
{
    // Only the newest records that fit are kept: 500 given with capacity 100 keeps the last 100.
    const size_t keep = std::min(records.size(), size_t(m_capacity));
    m_records.assign(std::make_move_iterator(records.end() - std::ptrdiff_t(keep)),
                     std::make_move_iterator(records.end()));
    m_first = 0;
    // A cursor still inside the new count keeps its index.
    if (m_cursor >= recordCount())
        setCursorRecord(-1);
    update();
}

void TrendRecorder::clearRecords()
{
    m_records.clear();
    m_first = 0;
    // setCursorRecord emits a signal only if a cursor was set.
    setCursorRecord(-1);
    update();
}

double TrendRecorder::recordValue(int index, int channel) const
{
    // NaN for any bad record index or channel.
    if (index < 0 || index >= recordCount() || !channelAt(m_channels, channel))
        return std::nan("");
    return double(m_records[size_t(index)].values[size_t(channel - 1)]);
}

void TrendRecorder::setFirstVisible(int index)
{
    // Clamped to the stored records; with none stored it becomes 0.
    index = std::clamp(index, 0, std::max(0, recordCount() - 1));
    if (m_first == index)
        return;
    m_first = index;
    update();
}

void TrendRecorder::setRecordSpacing(int pixels)
{
    pixels = std::clamp(pixels, 1, 1000);
    if (m_spacing == pixels)
        return;
    m_spacing = pixels;
    update();
}

int TrendRecorder::visibleRecordCount() const
{
    const QRectF plot = plotRect();
    // The first record sits at the left edge: a plot width of 101 with spacing 10 gives 100 / 10 +
    // 1 = 11 records.
    return plot.width() < 1 ? 0 : (int(plot.width()) - 1) / m_spacing + 1;
}

void TrendRecorder::setCursorRecord(int index)
{
    // Out-of-range indexes mean no cursor; the signal is emitted only when the cursor actually
    // changes.
    if (index < 0 || index >= recordCount())
        index = -1;
    if (m_cursor == index)
        return;
    m_cursor = index;
    update();
    emit newCursorPos(index);
}

double TrendRecorder::cursorValue(int channel) const
{
    return recordValue(m_cursor, channel);
}

void TrendRecorder::setCursorColor(const QColor &c)
{
    if (m_cursorColor == c)
        return;
    m_cursorColor = c;
    update();
}

void TrendRecorder::setOptions(Options options)
{
    if (m_options == options)
        return;
    m_options = options;
    update();
}

void TrendRecorder::setGridSteps(int steps)
{
    steps = std::clamp(steps, 1, 100);
    if (m_gridSteps == steps)
        return;
    m_gridSteps = steps;
    update();
}

void TrendRecorder::setGridPitch(int pixels)
{
    pixels = std::clamp(pixels, 2, 10000);
    if (m_gridPitch == pixels)
        return;
    m_gridPitch = pixels;
    update();
}

void TrendRecorder::setScaleChannel(int channel)
{
    // Unlike the fill channel, an invalid scale channel is ignored and the current one stays.
    if (!channelAt(m_channels, channel) || m_scaleChannel == channel)
        return;
    m_scaleChannel = channel;
    update();
}

void TrendRecorder::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    update();
}

void TrendRecorder::setBackgroundColor(const QColor &c)
{
    if (m_background == c)
        return;
    m_background = c;
    update();
}

QRectF TrendRecorder::plotRect() const
{
    // The panel's bevel takes two pixels a side (trendplot::drawSunkenPanel);
    // whole-pixel edges so every record column lies wholly inside.
    QRectF plot = QRectF(rect()).adjusted(2, 2, -2, -2);
    const QFontMetricsF fm(font());
    if (m_options & TimeAxis)
        plot.setBottom(plot.bottom() - std::ceil(fm.height()) - 2);
    if (m_options & ValueScale)
        plot.setRight(plot.right() - std::ceil(fm.horizontalAdvance(QStringLiteral("-0000.0"))) - 4);
    // A widget too small for the plot gets an empty rectangle instead of a negative one.
    if (plot.width() < 0 || plot.height() < 0)
        return QRectF(plot.topLeft(), QSizeF(0, 0));
    return plot;
}

double TrendRecorder::xOfRecord(int index) const
{
    // The left edge of a record's column; indexes before m_first give x values left of the plot.
    return plotRect().left() + double(index - m_first) * m_spacing;
}

int TrendRecorder::recordAtX(double x) const
{
    const int last = lastVisible();
    // -1 when no record is visible.
    if (last < m_first)
        return -1;
    // Inverse of columnCentre: with left 2, spacing 10 and x 27, (27 - 0.5 - 2) / 10 = 2.45 rounds
    // to 2, so m_first + 2; a pointer beyond either end picks the nearest visible record.
    const double steps = std::round((x - 0.5 - plotRect().left()) / m_spacing);
    const double index = std::clamp(double(m_first) + steps, double(m_first), double(last));
    return int(index);
}

void TrendRecorder::followMouse(double x)
{
    // The cursor stays put while the option is off or the widget is disabled.
    if (!(m_options & CursorLine) || !isEnabled())
        return;
    setCursorRecord(recordAtX(x));
}

void TrendRecorder::mouseMoveEvent(QMouseEvent *event)
{
    followMouse(event->position().x());
    QWidget::mouseMoveEvent(event);
}

void TrendRecorder::mousePressEvent(QMouseEvent *event)
{
    followMouse(event->position().x());
    QWidget::mousePressEvent(event);
}

void TrendRecorder::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    trendplot::drawSunkenPanel(p, QRectF(rect()), m_background);
    const QRectF plot = plotRect();
    // Too small to plot: only the panel is shown.
    if (plot.width() < 2 || plot.height() < 2)
        return;
    if (m_options & Grid)
        paintGrid(p, plot);
    if (!m_caption.isEmpty())
        paintCaption(p, plot);

    const int last = lastVisible();
    p.save();
    // Clipping cuts at the plot's edge any trace points that were clamped to lie up to 1e6 px
    // outside it.
    p.setClipRect(plot);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The fill goes first so the lines lie on top of it; a hidden fill channel also hides its
    // fill.
    if (m_fillChannel && m_channels[m_fillChannel - 1].visible)
        paintFilledArea(p, plot, last);
    paintLines(p, plot, last);
    // The cursor is drawn only when its record is in the visible window.
    if ((m_options & CursorLine) && m_cursor >= m_first && m_cursor <= last)
        paintCursor(p, plot);
    p.restore();

    // Drawn after restore, outside the clip, because the scale and time axis lie beside and below
    // the plot.
    if (m_options & ValueScale)
        paintValueScale(p, plot);
    if ((m_options & TimeAxis) && last >= m_first)
        paintTimeAxis(p, plot, last);
}

int TrendRecorder::lastVisible() const
{
    // With 50 records, m_first 45 and room for 11, min(50, 56) - 1 = 49; with no records the
    // result is -1, below m_first.
    return std::min(recordCount(), m_first + visibleRecordCount()) - 1;
}

double TrendRecorder::columnCentre(int index) const
{
    // Half-pixel centres so one-pixel lines fall on whole columns.
    return xOfRecord(index) + 0.5;
}

void TrendRecorder::paintGrid(QPainter &p, const QRectF &plot) const
{
    p.setPen(QPen(QColor(128, 128, 128, 160), 1, Qt::DotLine));
    for (int i = 1; i < m_gridSteps; ++i) {
        // Only the inner steps get lines, rounded and set on half pixels; the panel edges need
        // none.
        const double y = std::round(plot.top() + plot.height() * i / m_gridSteps) + 0.5;
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    // Vertical lines fall every m_gridPitch pixels from the left edge, starting one pitch in.
    for (double x = plot.left() + m_gridPitch; x < plot.right(); x += m_gridPitch)
        p.drawLine(QPointF(std::round(x) + 0.5, plot.top()), QPointF(std::round(x) + 0.5, plot.bottom()));
}

void TrendRecorder::paintCaption(QPainter &p, const QRectF &plot) const
{
    p.setPen(QColor(150, 150, 150));
    p.drawText(plot.adjusted(3, 1, -3, -1), Qt::AlignTop | Qt::AlignHCenter, m_caption);
}

std::vector<QPolygonF> TrendRecorder::traceRuns(int channel, const QRectF &plot, int last) const
{
    const Channel &ch = m_channels[channel];
    const auto [lo, hi] = trendplot::orderedRange(ch.from, ch.to);
    const auto yOf = [&](double v) {
        const double f = trendplot::rangeFraction(v, lo, hi);
        // Ranges given upside down (from above to) draw upside down.
        const double g = ch.from > ch.to ? 1 - f : f;
        // f 0 maps to the centre of the bottom pixel row and f 1 to the centre of the top one.
        return plot.bottom() - g * (plot.height() - 1) - 0.5;
    };
    std::vector<QPolygonF> runs;
    QPolygonF run;
    for (int i = m_first; i <= last; ++i) {
        const double v = double(m_records[size_t(i)].values[size_t(channel)]);
        // A non-finite value, or an out-of-range value when hiding is on, ends the current run,
        // leaving a gap in the trace.
        if (!std::isfinite(v) || (ch.hideOutOfRange && (v < lo || v > hi))) {
            if (!run.isEmpty())
                runs.push_back(run);
            run.clear();
            continue;
        }
        // Clamping keeps very large fractions from giving huge coordinates.
        run << QPointF(columnCentre(i), std::clamp(yOf(v), plot.top() - 1e6, plot.bottom() + 1e6));
    }
    if (!run.isEmpty())
        runs.push_back(run);
    return runs;
}

void TrendRecorder::paintFilledArea(QPainter &p, const QRectF &plot, int last) const
{
    p.setPen(Qt::NoPen);
    p.setBrush(m_channels[m_fillChannel - 1].colour);
    // Each run is filled on its own, so gaps stay empty; `area` is a copy that is extended in
    // place.
    for (QPolygonF area : traceRuns(m_fillChannel - 1, plot, last)) {
        // Down to the bottom edge, half a column wider on each side than the line.
        const double left = area.first().x();
        const double right = area.last().x();
        // The polygon is closed along the plot's bottom, and its first point is moved half a
        // column left to match the right side.
        area << QPointF(right + 0.5, plot.bottom()) << QPointF(left - 0.5, plot.bottom());
        area.first().rx() -= 0.5;
        p.drawPolygon(area);
    }
    p.setBrush(Qt::NoBrush);
}

void TrendRecorder::paintLines(QPainter &p, const QRectF &plot, int last) const
{
    for (int c = 0; c < channelCount; ++c) {
        const Channel &ch = m_channels[c];
        if (!ch.visible)
            continue;
        p.setPen(QPen(ch.colour, ch.penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        for (const QPolygonF &run : traceRuns(c, plot, last)) {
            // A run of one sample is drawn as a point so that it still shows.
            if (run.size() == 1)
                p.drawPoint(run.first());
            else
                p.drawPolyline(run);
        }
    }
}

void TrendRecorder::paintCursor(QPainter &p, const QRectF &plot) const
{
    p.setPen(QPen(m_cursorColor, 1));
    // The cursor uses the same column centre as the traces.
    const double x = columnCentre(m_cursor);
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
}

QRectF TrendRecorder::scaleLabelBox(const QRectF &plot, int step) const
{
    // Each figure sits on its grid line, but never past the panel's edge:
    // the top one would lose its upper half there.
    const QFontMetricsF fm(font());
    const double y = plot.bottom() - plot.height() * step / m_gridSteps;
    // The box stays 2 px inside the panel: for the top step, y at plot top 2 with a 14 px font
    // gives -5, clamped to 2.
    const double top = std::clamp(y - fm.height() / 2, 2.0, std::max(2.0, height() - 2 - fm.height()));
    // The box runs from 3 px right of the plot to 2 px short of the widget's right edge.
    return QRectF(plot.right() + 3, top, width() - plot.right() - 5, fm.height());
}

QString TrendRecorder::scaleFigure(int step) const
{
    const Channel &ch = m_channels[m_scaleChannel - 1];
    const auto [lo, hi] = trendplot::orderedRange(ch.from, ch.to);
    // With lo 0, hi 100 and 4 steps, step 1 gives 25, shown as "25".
    return scaleText(lo + (hi - lo) * step / m_gridSteps, hi - lo);
}

TrendRecorder::ScaleUnit TrendRecorder::placeScaleUnit(const QRectF &plot) const
{
    // The unit goes under the top figure; beside it the column is too
    // narrow for both. It is placed by its ink between the ink of the top
    // two figures: a tall font (a Japanese desktop's) has far more line
    // height than Latin letters need, so a whole line may not fit where
    // the letters do. Where they do not fit either, the unit is drawn
    // smaller, down to a legible size; below that it takes the second
    // figure's place: the scale may lose one figure, never its unit.
    ScaleUnit unit;
    unit.font = font();
    const QString &name = m_channels[m_scaleChannel - 1].unit;
    // An empty unit leaves the text empty, so paintValueScale draws nothing for it.
    if (name.isEmpty())
        return unit;
    const QFontMetricsF fm(font());
    const QRectF topBox = scaleLabelBox(plot, m_gridSteps);
    const QRectF nextBox = scaleLabelBox(plot, m_gridSteps - 1);
    const double columnWidth = topBox.width();
    // The free band runs from 1 px below the top figure's ink to 1 px above the next figure's ink.
    const double bandTop = baselineIn(topBox, fm) + fm.tightBoundingRect(scaleFigure(m_gridSteps)).bottom() + 1;
    const double bandBottom = baselineIn(nextBox, fm) + fm.tightBoundingRect(scaleFigure(m_gridSteps - 1)).top() - 1;
    int pixels = QFontInfo(unit.font).pixelSize();
    for (;;) {
        const QFontMetricsF um(unit.font);
        unit.text = um.elidedText(name, Qt::ElideRight, columnWidth);
        const QRectF ink = um.tightBoundingRect(unit.text);
        // On a fit, the baseline is chosen so the ink is centred in the band; ink.top() is
        // negative, measured from the baseline.
        if (ink.height() <= bandBottom - bandTop) {
            unit.at = QPointF(topBox.left(), bandTop + (bandBottom - bandTop - ink.height()) / 2 - ink.top());
            return unit;
        }
        // At 7 px with still no fit, the unit goes back to full size and takes the second figure's
        // line.
        if (pixels <= minimumUnitPixels) {
            unit.font = font();
            unit.text = fm.elidedText(name, Qt::ElideRight, columnWidth);
            unit.at = QPointF(topBox.left(), baselineIn(nextBox, fm));
            unit.replacesFigure = true;
            return unit;
        }
        // Each round tries one pixel smaller.
        unit.font.setPixelSize(--pixels);
    }
}

void TrendRecorder::paintValueScale(QPainter &p, const QRectF &plot) const
{
    p.setPen(m_channels[m_scaleChannel - 1].colour);
    const ScaleUnit unit = placeScaleUnit(plot);
    for (int i = 0; i <= m_gridSteps; ++i) {
        // This skips the figure whose place the unit took.
        if (unit.replacesFigure && i == m_gridSteps - 1)
            continue;
        p.drawText(scaleLabelBox(plot, i), Qt::AlignLeft | Qt::AlignVCenter, scaleFigure(i));
    }
    if (!unit.text.isEmpty()) {
        p.setFont(unit.font);
        p.drawText(unit.at, unit.text);
        // The widget font is restored after drawing the unit in its possibly smaller font.
        p.setFont(font());
    }
}

void TrendRecorder::paintTimeAxis(QPainter &p, const QRectF &plot, int last) const
{
    const QFontMetricsF fm(font());
    p.setPen(QColor(200, 200, 200));
    const double labelW = fm.horizontalAdvance(QStringLiteral("00:00")) + 8;
    // A label centred on a record near the left edge would be cut by it.
    double nextFree = labelW / 2;
    for (int i = m_first; i <= last; ++i) {
        const qint64 t = m_records[size_t(i)].msecs;
        const double x = columnCentre(i);
        // Skipped are records without a time, those too close to the previous label, and those
        // whose centre lies past the plot's right edge.
        if (t == noTime || x < nextFree || x + labelW / 2 > plot.right() + labelW / 2)
            continue;
        // Local-time hours and minutes.
        const QString text = QDateTime::fromMSecsSinceEpoch(t).toString(QStringLiteral("HH:mm"));
        p.drawText(QRectF(x - labelW / 2, plot.bottom() + 1, labelW, fm.height()), Qt::AlignCenter, text);
        // The next label comes at least a label width or one grid pitch further right, whichever
        // is larger: a 40 px label with a 60 px pitch waits 60 px.
        nextFree = x + std::max(labelW, double(m_gridPitch));
    }
}
