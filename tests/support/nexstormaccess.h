#pragma once

#include "sidewindows/formnexstorm.h"

#include <memory>

// The lightning window's inner state, for tests and measurements: the
// class colours it plots with, the plot and the counts it read, whether it
// shows a past hour, and its move-and-resize component. The window names
// this struct its friend; inside(window) makes one.
struct TFormnexstormTestAccess
{
    TFormnexstorm &w;

    std::array<QColor, StrikePlot::classCount> &ColorDialog = w.ColorDialog;
    bool &pastHourMode = w.pastHourMode;
    TCompCtrl *&CompCtrl1 = w.CompCtrl1;
    const StrikePlot &plot() const { return w.m_plot; }
    const QVector<CountRecord> &counts() const { return w.m_counts; }
};

inline TFormnexstormTestAccess inside(TFormnexstorm &w)
{
    return TFormnexstormTestAccess{w};
}
inline TFormnexstormTestAccess inside(TFormnexstorm *w)
{
    return TFormnexstormTestAccess{*w};
}
inline TFormnexstormTestAccess inside(const std::unique_ptr<TFormnexstorm> &w)
{
    return TFormnexstormTestAccess{*w};
}
