#pragma once

#include "instruments/gauge.h"

// A narrow vertical scale that serves as the axis of a neighbouring trend:
// ticks and numbers over the full height (less half a text line at each end)
// and a small pointer at the value, drawn only once a value was given and
// while it is a number.
// Ticks sit on the right edge, facing a trend to the right; mirrored puts
// them on the left edge. A meter partly covered by its neighbour (or by the
// edge of what holds it) moves its axis in from that edge by axisInset
// pixels, so its numbers stay in the part that shows.
class VMeter : public Gauge
{
    Q_OBJECT
public:
    explicit VMeter(QWidget *parent = nullptr);

    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool on);
    int axisInset() const { return m_axisInset; }
    void setAxisInset(int pixels);
    // Which of the scale's numbers are written (all by default).
    ScaleNumbers scaleNumbers() const { return m_numbers; }
    void setScaleNumbers(ScaleNumbers numbers);

    QSize sizeHint() const override { return QSize(40, 110); }
    QSize minimumSizeHint() const override { return QSize(24, 50); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_mirrored = false;
    int m_axisInset = 0;
    ScaleNumbers m_numbers = ScaleNumbers::All;
};
