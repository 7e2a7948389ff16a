#pragma once

#include "sidewindows/formimageview.h"

#include <memory>

// The picture window's controls, for tests and tools. The window names this
// struct its friend; inside(window) makes one.
struct TFormimageviewTestAccess
{
    TFormimageview &w;

    Ui::TFormimageview *&ui = w.ui;
};

inline TFormimageviewTestAccess inside(TFormimageview &w)
{
    return TFormimageviewTestAccess{w};
}
inline TFormimageviewTestAccess inside(TFormimageview *w)
{
    return TFormimageviewTestAccess{*w};
}
inline TFormimageviewTestAccess inside(const std::unique_ptr<TFormimageview> &w)
{
    return TFormimageviewTestAccess{*w};
}
