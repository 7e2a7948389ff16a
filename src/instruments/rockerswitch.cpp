/*
 * Draws a checkable two-state rocker switch entirely in paintEvent, with no pixmaps: an outer
 * housing, a dark body, two halves and their marks, all sized from the widget's rectangle.
 * QAbstractButton keeps the checked state and toggles it on each click. paintEvent reads
 * isChecked() to decide which half is sunk and which mark is lit. Focus adds a dotted ring.
 */
#include "instruments/rockerswitch.h"

#include <QPainter>

#include <algorithm>

RockerSwitch::RockerSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    // A checkable QAbstractButton flips isChecked() on each click, and paintEvent depends on that
    // state; without this line the switch would spring back after every press.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

void RockerSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // Half-pixel inset so the one-pixel outline falls on whole pixels; at the 30x50 size hint the
    // housing spans 0.5 to 29.5 across.
    const QRectF housing = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Corner radius is 15% of the shorter side: 29 x 0.15 gives about 4.35 at the size hint.
    const qreal radius = std::min(housing.width(), housing.height()) * 0.15;
    QLinearGradient frame(housing.topLeft(), housing.bottomRight());
    frame.setColorAt(0, QColor(110, 110, 115));
    frame.setColorAt(1, QColor(30, 30, 32));
    p.setPen(QPen(QColor(10, 10, 10), 1));
    p.setBrush(frame);
    p.drawRoundedRect(housing, radius, radius);

    // At least 3 px of frame shows around the body; at width 29 the 14% gives about 4.06.
    const qreal inset = std::max(3.0, housing.width() * 0.14);
    const QRectF body = housing.adjusted(inset, inset, -inset, -inset);
    p.setBrush(QColor(12, 12, 12));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(body, radius * 0.6, radius * 0.6);

    // The pressed half is sunk and flat; the other half stands out, lit from above.
    const bool on = isChecked();
    // Each half sits one pixel inside the body and is just under half its height; the lower half
    // starts at the body's centre line.
    const QRectF upper(body.left() + 1, body.top() + 1, body.width() - 2, body.height() / 2 - 1);
    const QRectF lower(body.left() + 1, body.center().y(), body.width() - 2, body.height() / 2 - 1);
    auto half = [&](const QRectF &r, bool pressed, bool upperHalf) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        if (pressed) {
            g.setColorAt(0, QColor(30, 30, 32));
            g.setColorAt(1, QColor(50, 50, 54));
        } else if (upperHalf) {
            g.setColorAt(0, QColor(120, 120, 126));
            g.setColorAt(1, QColor(70, 70, 75));
        } else {
            g.setColorAt(0, QColor(95, 95, 100));
            g.setColorAt(1, QColor(55, 55, 60));
        }
        p.setBrush(g);
        p.drawRoundedRect(r, radius * 0.4, radius * 0.4);
    };
    // Exactly one half is pressed at any time: the upper one while on, the lower one while off.
    half(upper, on, true);
    half(lower, !on, false);

    // "I" on the upper half, "O" on the lower; the active mark glows.
    const qreal markH = std::min(upper.height() * 0.45, upper.width() * 0.6);
    // The mark's stroke is never thinner than 1.5 px, however small the widget.
    const qreal pen = std::max(1.5, body.width() * 0.12);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(on ? QColor(60, 255, 60) : QColor(150, 150, 150, 140), pen, Qt::SolidLine, Qt::RoundCap));
    const QPointF iCentre = upper.center();
    p.drawLine(iCentre - QPointF(0, markH / 2), iCentre + QPointF(0, markH / 2));
    p.setPen(QPen(on ? QColor(150, 150, 150, 140) : QColor(255, 255, 255), pen * 0.8));
    const qreal o = markH / 2;
    // The "O" is drawn 0.75 times as wide as it is tall.
    p.drawEllipse(lower.center(), o * 0.75, o);

    if (hasFocus()) {
        p.setPen(QPen(QColor(80, 160, 255), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(housing.adjusted(1, 1, -1, -1), radius, radius);
    }
}
