#pragma once

#include "sidewindows/formwebcam.h"

#include <memory>

// The movie window's inner state, for tests and tools: its controls, the
// player and the page view, the watch on a file that never plays, and the
// settings section of each remembered file. The window names this struct
// its friend; inside(window) makes one.
struct TFormwebcamTestAccess
{
    TFormwebcam &w;

    Ui::TFormwebcam *&ui = w.ui;
    VideoPlayer *&VideoGrabber1 = w.VideoGrabber1;
    WebView *&WebBrowser1 = w.WebBrowser1;
    QTimer *&playWatch = w.playWatch;
    static QString movieSection(int n) { return TFormwebcam::movieSection(n); }
};

inline TFormwebcamTestAccess inside(TFormwebcam &w)
{
    return TFormwebcamTestAccess{w};
}
inline TFormwebcamTestAccess inside(TFormwebcam *w)
{
    return TFormwebcamTestAccess{*w};
}
inline TFormwebcamTestAccess inside(const std::unique_ptr<TFormwebcam> &w)
{
    return TFormwebcamTestAccess{*w};
}
