#pragma once

#include "instruments/gauge.h"

#include <memory>

// A horizontal linear meter: numbers and ticks above a bar that fills from
// the low end to the value, the markers under the bar and the unit text
// (which may be a whole line of figures) beneath.
class HMeter : public Gauge
{
    Q_OBJECT
public:
    explicit HMeter(QWidget *parent = nullptr);
    ~HMeter() override;

    QSize sizeHint() const override { return QSize(220, 60); }
    QSize minimumSizeHint() const override { return QSize(100, 40); }

protected:
    void paintFace(QPainter &p) const override;
    void paintValue(QPainter &p) const override;

private:
    // The unit text under the bar, which may be a whole line of figures.
    void paintUnit(QPainter &p) const;
    struct Layout;
    // Worked out with font metrics at each paint, it cost more than the
    // bar: kept until the size or the face changes.
    const Layout &layout() const;

    mutable std::unique_ptr<Layout> m_layout;
    mutable QSize m_layoutSize;
    mutable quint64 m_layoutGeneration = 0;
};
