#pragma once

#include "instruments/gauge.h"

// A vertical thermometer: glass tube with bulb and a red column, a scale with
// numbers on its right, the minimum and maximum markers on its left, and the
// value with its unit in a text box underneath.
class Thermometer : public Gauge
{
    Q_OBJECT
public:
    explicit Thermometer(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(70, 200); }
    QSize minimumSizeHint() const override { return QSize(40, 100); }

protected:
    void paintFace(QPainter &p) const override;
    void paintValue(QPainter &p) const override;

private:
    struct Layout;
    Layout layout() const;
};
