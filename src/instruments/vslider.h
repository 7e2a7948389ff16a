#pragma once

#include "instruments/verticalgauge.h"

// A vertical slider-like gauge: a groove with a thumb at the value, two
// caption lines (name1, name2) above, a scale on the right, the markers on
// the left and the value with its unit in a text box underneath. It only
// shows a value; it takes no input.
class VSlider : public VerticalGauge
{
    Q_OBJECT
public:
    explicit VSlider(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(70, 200); }
    QSize minimumSizeHint() const override { return QSize(44, 100); }

protected:
    void paintFace(QPainter &p) const override;
    void placeColumn(Frame &f) const override;
    void paintColumnFace(QPainter &p, const Frame &f) const override;
    void paintColumnValue(QPainter &p, const Frame &f) const override;
    void paintOverMarkers(QPainter &p, const Frame &f) const override;

private:
    struct Groove;
    Groove groove(const Frame &f) const;
};
