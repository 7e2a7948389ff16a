#pragma once

#include "instruments/gauge.h"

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
    void paintFace(QPainter &p) const override;
    void paintValue(QPainter &p) const override;

private:
    struct Geometry;
    Geometry geometry() const;
    // The unit text at the foot of the dial, and the markers with the span between them.
    void paintUnitAndMarkers(QPainter &p) const;
};
