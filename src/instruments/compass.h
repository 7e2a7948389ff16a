#pragma once

#include "instruments/gauge.h"

// A round compass rose over the range (0 to 360 by default, north at the
// top, clockwise) with two pointers: a slim heading needle for the value and
// a broad set-point arrow for valueShould. Both wrap round the dial instead
// of stopping at its ends, and each is drawn only once it was given, so an
// unfed compass never shows a false north.
class Compass : public Gauge
{
    Q_OBJECT
public:
    explicit Compass(QWidget *parent = nullptr);

    double valueShould() const { return m_should; }
    void setValueShould(double v);
    bool setPointVisible() const { return m_setPointVisible; }
    void setSetPointVisible(bool on);

    QSize sizeHint() const override { return QSize(150, 150); }
    QSize minimumSizeHint() const override { return QSize(60, 60); }

protected:
    void paintFace(QPainter &p) const override;
    void paintValue(QPainter &p) const override;

private:
    // Where the rose lies: face and pointers share it.
    struct Dial
    {
        bool drawn;    // big enough to show anything
        double side;   // the shorter of width and height
        QPointF c;     // centre
        double outer;  // radius of the bevel ring
        double face;   // radius of the rose inside it
    };
    Dial dial() const;
    // Degrees clockwise from the top for v; NaN when v is not a number.
    double angleOf(double v) const;

    double m_should = 0;
    bool m_shouldGiven = false;
    bool m_setPointVisible = true;
};
