/*
 * Paints a left-to-right gradient between two colours inside a thin frame; either setter triggers
 * a repaint.
 */
#include "instruments/colourswatch.h"

#include <QLinearGradient>
#include <QPainter>

ColourSwatch::ColourSwatch(QWidget *parent)
    : QWidget(parent)
{
}

void ColourSwatch::setFromColor(const QColor &c)
{
    // Setting a colour equal to the current one schedules no repaint.
    if (c == m_from)
        return;
    m_from = c;
    update();
}

void ColourSwatch::setToColor(const QColor &c)
{
    if (c == m_to)
        return;
    m_to = c;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, m_from);
    g.setColorAt(1, m_to);
    p.fillRect(rect(), g);
    p.setPen(palette().color(QPalette::Dark));
    // Shrinking by one keeps the frame's right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
