/*
 * Draws a round lamp with an optional caption to its right. Each setter stores a new value and
 * calls update() only when the value differs. paintEvent hands the checked state to paintLamp,
 * which draws a bright lamp when lit and a dim one when not.
 */
#include "instruments/led.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

Led::Led(QWidget *parent)
    : QWidget(parent)
{
}

void Led::setChecked(bool on)
{
    if (m_checked == on)
        return;
    m_checked = on;
    update();
}

void Led::setCaption(const QString &text)
{
    if (m_caption == text)
        return;
    m_caption = text;
    update();
}

void Led::setFontColor(const QColor &c)
{
    if (m_fontColor == c)
        return;
    m_fontColor = c;
    update();
}

void Led::setLedColor(const QColor &c)
{
    if (m_ledColor == c)
        return;
    m_ledColor = c;
    update();
}

void Led::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter p(this);
    paintLamp(p, m_checked);
}

void Led::paintLamp(QPainter &p, bool lit) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The lamp diameter is the smaller side minus 4, never below 4; a 90 by 20 widget gets a 16 px
    // lamp.
    const qreal d = std::max(4, std::min(height(), width()) - 4);
    const QRectF lamp(2, (height() - d) / 2.0, d, d);
    const QPointF c = lamp.center();
    const qreal r = d / 2.0;

    // Dark ring, then the glass: bright centre when lit, a dim tint when off.
    p.setPen(QPen(QColor(15, 15, 15), 1));
    p.setBrush(QColor(70, 70, 70));
    p.drawEllipse(c, r, r);
    // The gradient centre is moved up and left, so the glass looks lit from that side.
    QRadialGradient glass(c - QPointF(r * 0.35, r * 0.35), r * 1.2);
    if (lit) {
        glass.setColorAt(0, m_ledColor.lighter(180));
        glass.setColorAt(0.5, m_ledColor);
        glass.setColorAt(1, m_ledColor.darker(160));
    } else {
        // An unlit lamp is still drawn in dark shades of its own colour, so its colour can be seen
        // when off.
        glass.setColorAt(0, m_ledColor.darker(300));
        glass.setColorAt(1, m_ledColor.darker(700));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(glass);
    p.drawEllipse(c, r - 1.5, r - 1.5);
    p.setBrush(QColor(255, 255, 255, lit ? 150 : 50));
    // A small white ellipse, brighter when lit, gives the glass a highlight.
    p.drawEllipse(c - QPointF(r * 0.3, r * 0.3), r * 0.28, r * 0.2);

    if (!m_caption.isEmpty()) {
        QFont f = font();
        f.setPixelSize(std::clamp(int(height() * 0.6), 9, 14));
        p.setFont(f);
        p.setPen(m_fontColor);
        const QRectF text(lamp.right() + 5, 0, width() - lamp.right() - 5, height());
        // The caption is elided to the space right of the lamp, so long text ends in an ellipsis
        // and does not run past the widget.
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(m_caption, Qt::ElideRight, int(text.width())));
    }
}
