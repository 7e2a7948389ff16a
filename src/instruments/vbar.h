#pragma once

#include "instruments/verticalgauge.h"

// A vertical bar with two caption lines (name1, name2) above it, a scale on
// its right, the markers on its left and the value with its unit in a text
// box underneath.
class VBar : public VerticalGauge
{
    Q_OBJECT
public:
    explicit VBar(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(60, 200); }
    QSize minimumSizeHint() const override { return QSize(40, 100); }

protected:
    void placeColumn(Frame &f) const override;
    void paintColumnFace(QPainter &p, const Frame &f) const override;
    void paintColumnValue(QPainter &p, const Frame &f) const override;

private:
    // The bar's sunken track, the length of the scale and a little more.
    QRectF track(const Frame &f) const;
};
