#pragma once

#include "instruments/verticalgauge.h"

// A vertical thermometer: glass tube with bulb and a red column, a scale with
// numbers on its right, the minimum and maximum markers on its left, and the
// value with its unit in a text box underneath.
class Thermometer : public VerticalGauge
{
    Q_OBJECT
public:
    explicit Thermometer(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(70, 200); }
    QSize minimumSizeHint() const override { return QSize(40, 100); }

protected:
    void placeColumn(Frame &f) const override;
    void paintColumnFace(QPainter &p, const Frame &f) const override;
    void paintColumnValue(QPainter &p, const Frame &f) const override;

private:
    struct Tube;
    Tube tube(const Frame &f) const;
};
