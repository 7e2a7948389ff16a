#pragma once

#include "viewer/formunits.h"

#include <memory>

// The settings window's OK and Cancel, for tests and measurements that
// press them on a window they never show. The window names this struct its
// friend; inside(window) makes one.
struct TFormunitsTestAccess
{
    TFormunits &w;

    void BitBtn1Click() { w.BitBtn1Click(); }
    void BitBtn2Click() { w.BitBtn2Click(); }
};

inline TFormunitsTestAccess inside(TFormunits &w)
{
    return TFormunitsTestAccess{w};
}
inline TFormunitsTestAccess inside(TFormunits *w)
{
    return TFormunitsTestAccess{*w};
}
inline TFormunitsTestAccess inside(const std::unique_ptr<TFormunits> &w)
{
    return TFormunitsTestAccess{*w};
}
