/*
 * Draws the tool bar pictures and the program icon with QPainter instead of loading picture files.
 * toolBarIcon renders one 24-unit design at 24 and 48 pixels, once in a light pair of colours and
 * once in a dark pair. It does so through render, which scales the 24 x 24 grid to the pixmap
 * before drawPicture draws. applicationIcon draws its dial directly on a 64-unit grid, at six
 * pixmap sizes added to one icon.
 */
#include "viewer/toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

namespace {

// Pen and brush are set per picture. A branch that fills with the accent puts NoBrush back
// afterwards, so later outlines in the same picture stay hollow. Any number other than 0 to 5,
// negative ones included, falls to the default branch and draws the custom screen tiles.
void drawPicture(QPainter &p, int picture, const QColor &ink, const QColor &accent)
{
    // Drawn on a 24 x 24 grid.
    QPen pen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (picture) {
    case 0: { // settings: three sliders
        for (int i = 0; i < 3; ++i) {
            const double y = 6 + i * 6;
            p.drawLine(QPointF(4, y), QPointF(20, y));
            // The rows at y 6, 12 and 18 get their knobs at x 15, 8 and 13 in turn.
            const double x = (i == 0) ? 15 : (i == 1 ? 8 : 13);
            p.setBrush(accent);
            p.drawEllipse(QPointF(x, y), 2.6, 2.6);
            p.setBrush(Qt::NoBrush);
        }
        break;
    }
    case 1: { // web cam / movie: camera body with lens
        p.drawRoundedRect(QRectF(3, 7, 13, 11), 2, 2);
        QPainterPath path;
        path.moveTo(16, 11);
        path.lineTo(21, 8);
        path.lineTo(21, 17);
        path.lineTo(16, 14);
        p.setBrush(accent);
        p.drawPath(path);
        p.setBrush(Qt::NoBrush);
        break;
    }
    case 2: { // graphs: axes and a line
        p.drawLine(QPointF(4, 4), QPointF(4, 20));
        p.drawLine(QPointF(4, 20), QPointF(20, 20));
        p.setPen(QPen(accent, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygonF line;
        line << QPointF(6, 16) << QPointF(10, 11) << QPointF(13, 14) << QPointF(19, 6);
        p.drawPolyline(line);
        break;
    }
    case 3: { // lightning: a bolt
        QPolygonF bolt;
        bolt << QPointF(13, 2) << QPointF(6, 13) << QPointF(11, 13) << QPointF(9, 22) << QPointF(18, 9)
             << QPointF(13, 9) << QPointF(15, 2);
        p.setBrush(accent);
        p.drawPolygon(bolt);
        break;
    }
    case 4: { // image viewer: a framed landscape
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.setBrush(accent);
        p.drawEllipse(QPointF(8, 10), 1.8, 1.8);
        QPolygonF hills;
        hills << QPointF(4.5, 17.5) << QPointF(10, 12) << QPointF(13, 15) << QPointF(16, 12) << QPointF(19.5, 17.5);
        p.drawPolygon(hills);
        break;
    }
    case 5: { // web browser: a globe
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawEllipse(QRectF(8, 3.5, 8, 17));
        p.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
        p.setPen(QPen(accent, 1.4));
        p.drawLine(QPointF(5.5, 7.5), QPointF(18.5, 7.5));
        p.drawLine(QPointF(5.5, 16.5), QPointF(18.5, 16.5));
        break;
    }
    default: { // custom screen: tiles of a layout
        p.drawRoundedRect(QRectF(3, 3, 8, 8), 1.5, 1.5);
        p.setBrush(accent);
        p.drawRoundedRect(QRectF(13, 3, 8, 8), 1.5, 1.5);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(3, 13, 18, 8), 1.5, 1.5);
        break;
    }
    }
}

QPixmap render(int picture, int size, const QColor &ink, const QColor &accent)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling keeps every coordinate and pen width in grid units. At size 48 the factor is 2, so
    // the 1.8 pen draws 3.6 pixels wide and the rounded corners double with it.
    p.scale(size / 24.0, size / 24.0);
    drawPicture(p, picture, ink, accent);
    return pm;
}

} // namespace

QIcon toolBarIcon(int picture)
{
    QIcon icon;
    // Each size is added for both modes. QIcon can then pick the pixmap nearest the size asked
    // for, and disabled buttons get the dark pair drawn here.
    for (int size : {24, 48}) {
        icon.addPixmap(render(picture, size, QColor(225, 230, 240), QColor(90, 200, 250)), QIcon::Normal);
        icon.addPixmap(render(picture, size, QColor(110, 110, 120), QColor(80, 80, 90)), QIcon::Disabled);
    }
    return icon;
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 64.0, size / 64.0);
        QRadialGradient face(QPointF(32, 26), 34);
        face.setColorAt(0, QColor(58, 64, 74));
        face.setColorAt(1, QColor(18, 20, 24));
        p.setPen(QPen(QColor(150, 158, 170), 3));
        p.setBrush(face);
        p.drawEllipse(QPointF(32, 32), 29, 29);
        // Scale ticks over 270 degrees, as on the wind dials.
        p.setPen(QPen(QColor(0, 230, 90), 3, Qt::SolidLine, Qt::RoundCap));
        // Seven ticks, i from 0 to 6, run from 225 down to -45 degrees in 45-degree steps. Each is
        // a segment from radius 19 to radius 24 around the centre (32, 32).
        for (int i = 0; i <= 6; ++i) {
            const double a = qDegreesToRadians(225.0 - i * 45.0);
            // Sine is subtracted because y grows downward on a pixmap, so positive angles point
            // up. At 90 degrees the tick would run from (32, 13) to (32, 8).
            p.drawLine(QPointF(32 + 19 * std::cos(a), 32 - 19 * std::sin(a)),
                       QPointF(32 + 24 * std::cos(a), 32 - 24 * std::sin(a)));
        }
        // The needle points at 60 degrees and is 20 units long. It is drawn after the ticks and
        // before the hub circle, which covers its root.
        const double n = qDegreesToRadians(60.0);
        p.setPen(QPen(QColor(255, 110, 40), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 32), QPointF(32 + 20 * std::cos(n), 32 - 20 * std::sin(n)));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 205, 212));
        p.drawEllipse(QPointF(32, 32), 4, 4);
        icon.addPixmap(pm);
    }
    return icon;
}
