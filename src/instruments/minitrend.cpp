/*
 * Keeps a two-channel trend. Each channel holds a range, a unit, a colour, its last value and a
 * deque of time-stamped samples. addSample appends to a channel, then prune trims every channel to
 * the time window, counted back from the newest sample of either channel, and to maxSamples.
 * Access by channel number goes through the trendplot helpers. paintEvent places the plot, draws
 * the grid and whole-minute time marks in local time, draws each channel's line broken at NaN
 * samples, and shows the latest readings in the upper corners.
 */
#include "instruments/minitrend.h"
#include "instruments/trendplot.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 minuteMs = 60 * 1000;

using trendplot::channelAt;
using trendplot::orderedRange;
using trendplot::readChannel;
using trendplot::writeChannel;

// The decimals depend on the channel's span: 500 or more gives 0, 5 or more gives 1, less gives 2.
// A result such as "-0.0" loses its minus sign.
QString valueText(double v, double span)
{
    if (!std::isfinite(v))
        return QStringLiteral("---");
    const int decimals = span >= 500 ? 0 : span >= 5 ? 1 : 2;
    QString s = QString::number(v, 'f', decimals);
    if (s.startsWith(u'-') && s.toDouble() == 0)
        s.remove(0, 1);
    return s;
}

} // namespace

MiniTrend::MiniTrend(QWidget *parent)
    : QWidget(parent)
{
    m_channels[0].colour = QColor(255, 80, 60);
    m_channels[1].colour = QColor(40, 170, 255);
}

double MiniTrend::valueFrom(int channel) const
{
    // std::nan("") is the fallback handed to readChannel, alongside the channel number and member.
    return readChannel(m_channels, channel, &Channel::from, std::nan(""));
}

void MiniTrend::setValueFrom(int channel, double v)
{
    if (writeChannel(m_channels, channel, &Channel::from, v))
        update();
}

double MiniTrend::valueTo(int channel) const
{
    return readChannel(m_channels, channel, &Channel::to, std::nan(""));
}

void MiniTrend::setValueTo(int channel, double v)
{
    if (writeChannel(m_channels, channel, &Channel::to, v))
        update();
}

QString MiniTrend::valueUnit(int channel) const
{
    return readChannel(m_channels, channel, &Channel::unit, QString());
}

void MiniTrend::setValueUnit(int channel, const QString &unit)
{
    if (writeChannel(m_channels, channel, &Channel::unit, unit))
        update();
}

QColor MiniTrend::signalColor(int channel) const
{
    return readChannel(m_channels, channel, &Channel::colour, QColor());
}

void MiniTrend::setSignalColor(int channel, const QColor &c)
{
    if (writeChannel(m_channels, channel, &Channel::colour, c))
        update();
}

double MiniTrend::value(int channel) const
{
    return readChannel(m_channels, channel, &Channel::last, std::nan(""));
}

void MiniTrend::setValue(int channel, double v)
{
    addSample(channel, v, QDateTime::currentMSecsSinceEpoch());
}

void MiniTrend::addSample(int channel, double v, qint64 msecsSinceEpoch)
{
    Channel *ch = channelAt(m_channels, channel);
    if (!ch)
        return;
    // Samples stamped later than the new one are dropped, so the deque stays in time order; prune
    // and the drawing both rely on that order.
    while (!ch->samples.empty() && ch->samples.back().time > msecsSinceEpoch)
        ch->samples.pop_back();
    ch->samples.push_back({msecsSinceEpoch, v});
    ch->last = v;
    // prune trims every channel, because the window follows the newest sample across both
    // channels.
    prune();
    update();
}

int MiniTrend::sampleCount(int channel) const
{
    const Channel *ch = channelAt(m_channels, channel);
    return ch ? int(ch->samples.size()) : 0;
}

void MiniTrend::clearSamples(int channel)
{
    Channel *ch = channelAt(m_channels, channel);
    if (!ch)
        return;
    ch->samples.clear();
    // last is reset to NaN, so the read-out for this channel shows "---", or nothing if it has no
    // unit.
    ch->last = std::numeric_limits<double>::quiet_NaN();
    update();
}

void MiniTrend::setTimeScale(int minutes)
{
    minutes = std::max(1, minutes);
    if (m_timeScale == minutes)
        return;
    m_timeScale = minutes;
    prune();
    update();
}

void MiniTrend::setOptions(Options options)
{
    if (m_options == options)
        return;
    m_options = options;
    update();
}

void MiniTrend::setFontColor(const QColor &c)
{
    if (m_fontColor == c)
        return;
    m_fontColor = c;
    update();
}

qint64 MiniTrend::newestTime() const
{
    // The lowest qint64 serves as the result when no channel has any sample.
    qint64 newest = std::numeric_limits<qint64>::min();
    for (const Channel &ch : m_channels) {
        if (!ch.samples.empty())
            newest = std::max(newest, ch.samples.back().time);
    }
    return newest;
}

void MiniTrend::prune()
{
    const qint64 newest = newestTime();
    if (newest == std::numeric_limits<qint64>::min())
        return;
    // With a 10 minute scale and the newest sample at 1,000,000 ms, samples before 400,000 ms are
    // dropped.
    const qint64 oldest = newest - qint64(m_timeScale) * minuteMs;
    for (Channel &ch : m_channels) {
        while (!ch.samples.empty() && ch.samples.front().time < oldest)
            ch.samples.pop_front();
        // This cap applies even inside the window, dropping the oldest samples first.
        while (ch.samples.size() > size_t(maxSamples))
            ch.samples.pop_front();
    }
}

void MiniTrend::paintEvent(QPaintEvent *)
{
    if (width() < 20 || height() < 20)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A half-pixel inset keeps 1 px lines on whole pixels.
    QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_options & BevelInner)
        area = trendplot::drawSunkenPanel(p, QRectF(rect()), QColor(10, 12, 14));

    // A 110 px tall widget gets a 10 px font; the size stays between 9 and 12.
    const int px = std::clamp(int(height() * 0.095), 9, 12);
    QFont f = font();
    f.setPixelSize(px);
    p.setFont(f);
    const QFontMetricsF fm(f);

    QRectF plot = area.adjusted(1, 1, -1, -1);
    if (m_options & TimeLine)
        plot.setBottom(plot.bottom() - fm.height() - 1);
    if (plot.height() < 6 || plot.width() < 6)
        return;

    const qint64 newest = newestTime();
    // With no samples the window ends at the current time.
    const qint64 right = newest == std::numeric_limits<qint64>::min()
                             ? QDateTime::currentMSecsSinceEpoch() : newest;
    const qint64 spanMs = qint64(m_timeScale) * minuteMs;
    const qint64 left = right - spanMs;
    // Maps a time linearly across the plot: left maps to the plot's left edge, right to its right
    // edge.
    auto xOf = [&](qint64 t) { return plot.left() + double(t - left) / double(spanMs) * plot.width(); };

    if (m_options & Grid) {
        p.setPen(QPen(QColor(90, 90, 90, 150), 1, Qt::DotLine));
        for (int i = 1; i < 4; ++i) {
            const qreal y = plot.top() + plot.height() * i / 4.0;
            p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
    }

    // Clock-time marks on whole minutes, as many as their labels allow.
    if (m_options & (Grid | TimeLine)) {
        const qreal labelW = fm.horizontalAdvance(QStringLiteral("00:00")) + 8;
        qint64 stepMin = m_timeScale;
        // The smallest step whose spacing fits a label is used. For a 240 px plot over 10 minutes
        // with 40 px labels, 1 minute gives 24 px and 2 minutes gives 48 px, so 2 is chosen. If
        // none fits, one mark per time scale remains.
        for (qint64 s : {1, 2, 5, 10, 15, 30, 60, 120, 180, 360, 720, 1440}) {
            if (double(s) / m_timeScale * plot.width() >= labelW) {
                stepMin = s;
                break;
            }
        }
        const qint64 stepMs = stepMin * minuteMs;
        // The UTC offset at the right edge moves the marks so they fall on whole local minutes.
        const qint64 offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(right).offsetFromUtc()) * 1000;
        // Rounds the window's left end up to the next multiple of the step, in local milliseconds.
        const qint64 firstLocal = (left + offsetMs + stepMs - 1) / stepMs * stepMs;
        for (qint64 local = firstLocal; local <= right + offsetMs; local += stepMs) {
            const qint64 t = local - offsetMs;
            const qreal x = xOf(t);
            if (m_options & Grid) {
                p.setPen(QPen(QColor(90, 90, 90, 150), 1, Qt::DotLine));
                p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            }
            if (m_options & TimeLine) {
                const QString label = QDateTime::fromMSecsSinceEpoch(t).toString(QStringLiteral("HH:mm"));
                const qreal w = fm.horizontalAdvance(label);
                // Labels near either edge are shifted to stay inside the panel rather than being
                // cut off.
                const qreal lx = std::clamp(x - w / 2, area.left() + 1, area.right() - 1 - w);
                p.setPen(m_fontColor);
                p.drawText(QRectF(lx, plot.bottom() + 1, w + 1, fm.height()), Qt::AlignCenter, label);
            }
        }
        if (m_options & TimeLine) {
            p.setPen(QPen(QColor(110, 110, 110), 1));
            p.drawLine(plot.bottomLeft(), plot.bottomRight());
        }
    }

    p.save();
    // The clip is 1 px wider than the plot, so lines clamped to an edge are drawn at full width.
    p.setClipRect(plot.adjusted(-1, -1, 1, 1));
    for (const Channel &ch : m_channels) {
        const auto [lo, hi] = orderedRange(ch.from, ch.to);
        auto yOf = [&](double v) {
            // Values outside the channel's range are clamped, so they run along the top or bottom
            // edge.
            return plot.bottom() - std::clamp(trendplot::rangeFraction(v, lo, hi), 0.0, 1.0) * plot.height();
        };
        QPainterPath line;
        bool open = false;
        QPointF lastPoint;
        bool haveLast = false;
        for (const Sample &s : ch.samples) {
            if (std::isnan(s.value)) {
                open = false; // a missing value breaks the line
                continue;
            }
            const QPointF pt(xOf(s.time), yOf(s.value));
            if (open)
                line.lineTo(pt);
            else
                line.moveTo(pt);
            open = true;
            lastPoint = pt;
            haveLast = true;
        }
        p.setPen(QPen(ch.colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        // A dot marks the newest drawn point of each channel.
        if (haveLast) {
            p.setPen(Qt::NoPen);
            p.setBrush(ch.colour);
            p.drawEllipse(lastPoint, 2.2, 2.2);
        }
    }
    p.restore();

    // Latest readings in the upper corners, each in its channel's colour.
    const qreal textH = fm.height();
    for (int i = 0; i < 2; ++i) {
        const Channel &ch = m_channels[i];
        // A channel with no value and no unit shows no read-out box.
        if (std::isnan(ch.last) && ch.unit.isEmpty())
            continue;
        const auto [lo, hi] = orderedRange(ch.from, ch.to);
        // The channel's span decides how many decimals the read-out shows.
        QString text = valueText(ch.last, hi - lo);
        if (!ch.unit.trimmed().isEmpty())
            text += u' ' + ch.unit.trimmed();
        const qreal w = fm.horizontalAdvance(text) + 6;
        const QRectF box = i == 0 ? QRectF(plot.left() + 1, plot.top() + 1, w, textH)
                                  : QRectF(plot.right() - 1 - w, plot.top() + 1, w, textH);
        p.fillRect(box, QColor(0, 0, 0, 150));
        p.setPen(ch.colour.lighter(130));
        p.drawText(box, Qt::AlignCenter, text);
    }
}
