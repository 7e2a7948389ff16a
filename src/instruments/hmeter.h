#pragma once

#include "gauge.h"

// A horizontal linear meter: numbers and ticks above a bar that fills from
// the low end to the value, the markers under the bar and the unit text
// (which may be a whole line of figures) beneath.
class HMeter : public Gauge
{
    Q_OBJECT
public:
    explicit HMeter(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(220, 60); }
    QSize minimumSizeHint() const override { return QSize(100, 40); }

protected:
    void paintFace(QPainter &p) const override;
    void paintFaceText(QPainter &p) const override;
    void paintValue(QPainter &p) const override;

private:
    struct Layout;
    Layout layout() const;
};
