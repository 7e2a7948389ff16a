/*
 * Paints a label's single line of text over a two-layer drop shadow, replacing QLabel's own text
 * painting. The shadow's offset widens sizeHint so the shadow has room, and paintEvent shrinks the
 * text area by the same amount.
 */
#include "instruments/shadowlabel.h"

#include <QPainter>

ShadowLabel::ShadowLabel(QWidget *parent)
    : QLabel(parent)
{
    // paintEvent draws text() literally, so the label is kept in plain text.
    setTextFormat(Qt::PlainText);
}

void ShadowLabel::setShadowColour(const QColor &c)
{
    m_shadowColour = c;
    update();
}

void ShadowLabel::setShadowOffset(int pixels)
{
    // Negative offsets become 0; updateGeometry is needed because sizeHint depends on the offset.
    m_offset = qMax(0, pixels);
    updateGeometry();
    update();
}

QSize ShadowLabel::sizeHint() const
{
    // An offset of 2 adds 2 px to both width and height.
    return QLabel::sizeHint() + QSize(m_offset, m_offset);
}

void ShadowLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (autoFillBackground())
        p.fillRect(rect(), palette().color(backgroundRole()));
    p.setFont(font());
    // The area is shrunk by the offset so the shifted shadow stays inside the contents rectangle.
    const QRect area = contentsRect().adjusted(0, 0, -m_offset, -m_offset);
    const int flags = int(alignment()) | Qt::TextSingleLine;
    // The shadow twice, one pixel apart, so it reads as soft rather than as a second text.
    QColor soft = m_shadowColour;
    // The outer layer has half the alpha; the default 140 becomes 70.
    soft.setAlpha(soft.alpha() / 2);
    p.setPen(soft);
    p.drawText(area.translated(m_offset + 1, m_offset + 1), flags, text());
    p.setPen(m_shadowColour);
    p.drawText(area.translated(m_offset, m_offset), flags, text());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(area, flags, text());
}
