#pragma once

#include "gauge.h"

#include <QPixmap>

// A round meter whose scale sweeps 270 degrees clockwise from the lower left,
// with a needle, its unit text in the gap at the bottom of the dial and the
// minimum and maximum markers just outside the scale arc.
class Meter270 : public Gauge
{
    Q_OBJECT
public:
    explicit Meter270(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(150, 150); }
    QSize minimumSizeHint() const override { return QSize(60, 60); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Geometry;
    Geometry geometry() const;
    void paintFace(QPainter &p, const Geometry &g) const;
    QString faceKey() const;

    // The bevel, face and scale change rarely while the needle may move every
    // few milliseconds, so they are painted once into a pixmap.
    QPixmap m_face;
    QString m_faceKey;
};
