#pragma once

#include "instruments/gauge.h"

// What the upright gauges (thermometer, bar, slider) share: the caption lines
// at the top, the value box at the bottom and, between them, a column with
// the markers on its left and the scale on its right. Each gauge places and
// paints its own column; the rest is laid out and painted here.
class VerticalGauge : public Gauge
{
    Q_OBJECT
protected:
    // How the shared parts follow the widget's size.
    struct Proportions
    {
        qreal minWidth;       // narrower than this shows nothing
        qreal inset;          // from the widget's edge to the captions and value box
        qreal pxPerWidth;     // text height: the smaller of the width and height
        qreal pxPerHeight;    // times these, from 9 px
        qreal pxMost;         // up to this
        qreal markerPerWidth; // marker size, from 5 px
        qreal tickPerWidth;   // length of a major scale tick, from 4 px
    };
    struct Frame
    {
        bool drawn = false;      // big enough to show anything
        bool columnFits = false; // and to show the column and its scale
        QRectF area;             // what the captions and the value box share
        qreal px = 9;            // text height
        qreal top = 0;           // below the captions
        QRectF box;              // the value box
        qreal markerSize = 0;
        // Set by placeColumn: the ends of the scale (yLow at the range's low
        // end) and the sides of the column, between the markers and the scale.
        qreal yHigh = 0;
        qreal yLow = 0;
        qreal left = 0;
        qreal right = 0;
    };

    VerticalGauge(const Proportions &proportions, QWidget *parent);

    Frame frame() const;
    virtual void placeColumn(Frame &f) const = 0;
    // The column's parts that do not follow the value, under the scale.
    virtual void paintColumnFace(QPainter &p, const Frame &f) const = 0;
    // The column at the value, under the markers.
    virtual void paintColumnValue(QPainter &p, const Frame &f) const = 0;
    // What stands over the markers; nothing by default.
    virtual void paintOverMarkers(QPainter &p, const Frame &f) const;

    void paintFace(QPainter &p) const override;
    void paintValue(QPainter &p) const override;

private:
    Proportions m_proportions;
};
