#pragma once

#include "sidewindows/formweb.h"

#include <memory>

// The browser window's inner state, for tests and tools: its controls, the
// page view and the status bar's text. The window names this struct its
// friend; inside(window) makes one.
struct TFormwebTestAccess
{
    TFormweb &w;

    Ui::TFormweb *&ui = w.ui;
    WebView *&WebBrowser1 = w.WebBrowser1;
    QLabel *&statusText = w.statusText;
};

inline TFormwebTestAccess inside(TFormweb &w)
{
    return TFormwebTestAccess{w};
}
inline TFormwebTestAccess inside(TFormweb *w)
{
    return TFormwebTestAccess{*w};
}
inline TFormwebTestAccess inside(const std::unique_ptr<TFormweb> &w)
{
    return TFormwebTestAccess{*w};
}
