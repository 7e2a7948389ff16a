#pragma once

#include "instruments/gauge.h"

// A vertical bar with two caption lines (name1, name2) above it, a scale on
// its right, the markers on its left and the value with its unit in a text
// box underneath.
class VBar : public Gauge
{
    Q_OBJECT
public:
    explicit VBar(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(60, 200); }
    QSize minimumSizeHint() const override { return QSize(40, 100); }

protected:
    void paintFace(QPainter &p) const override;
    void paintValue(QPainter &p) const override;

private:
    struct Layout;
    Layout layout() const;
};
