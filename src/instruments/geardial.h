#pragma once

#include "instruments/gauge.h"

// A small round dial with a gear-toothed rim and a pointer, over the range
// (0 to 360 by default, north at the top, clockwise). The pointer wraps round
// the dial and is drawn only once a value was given.
class GearDial : public Gauge
{
    Q_OBJECT
public:
    explicit GearDial(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(90, 90); }
    QSize minimumSizeHint() const override { return QSize(40, 40); }

protected:
    void paintFace(QPainter &p) const override;
    void paintValue(QPainter &p) const override;
};
