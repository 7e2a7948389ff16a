#pragma once

#include "sidewindows/formnexstorm.h"

#include <memory>

// The lightning window's inner state, for tests, tools and measurements:
// its controls, the clock it takes as now, the class colours it plots with,
// the plot and the counts it read, whether it shows a past hour, its
// move-and-resize component, and the steps measurements run without a
// showing. The window names this struct its friend; inside(window) makes one.
struct TFormnexstormTestAccess
{
    TFormnexstorm &w;

    Ui::TFormnexstorm *&ui = w.ui;
    std::function<QTime()> &clock = w.clock;
    std::array<QColor, StrikePlot::classCount> &ColorDialog = w.ColorDialog;
    bool &pastHourMode = w.pastHourMode;
    TCompCtrl *&CompCtrl1 = w.CompCtrl1;
    const StrikePlot &plot() const { return w.m_plot; }
    const QVector<CountRecord> &counts() const { return w.m_counts; }
    void FormShow() { w.FormShow(); }
    void Button2Click() { w.Button2Click(); }
    void AbTrend2NewCursorPos(int record) { w.AbTrend2NewCursorPos(record); }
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
