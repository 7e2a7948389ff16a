#pragma once

#include "sidewindows/formgraphs.h"
#include "sidewindows/historydownload.h"

#include <memory>

// The graphs window's inner state, for tests, tools and measurements: its
// controls, the note over empty charts, and the drawing with whether one
// runs and how many ended. The window names this struct its friend;
// inside(window) makes one.
struct TFormgraphsTestAccess
{
    TFormgraphs &w;

    Ui::TFormgraphs *&ui = w.ui;
    QLabel *&historyNote = w.historyNote;
    void updategraph() { w.updategraph(); }
    bool isDrawing() const { return w.isDrawing(); }
    int drawingsDone() const { return w.drawingsDone(); }
    // Whether the history download is between its start and its end: an
    // ended one asks for no more files.
    bool downloading() const { return w.m_download->isRunning(); }
};

inline TFormgraphsTestAccess inside(TFormgraphs &w)
{
    return TFormgraphsTestAccess{w};
}
inline TFormgraphsTestAccess inside(TFormgraphs *w)
{
    return TFormgraphsTestAccess{*w};
}
inline TFormgraphsTestAccess inside(const std::unique_ptr<TFormgraphs> &w)
{
    return TFormgraphsTestAccess{*w};
}
