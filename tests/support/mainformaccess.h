#pragma once

#include "viewer/mainform.h"

#include <memory>

// The main window's inner state, for the tests and tools that drive it
// where no user could: its timers and what they run, the record's ways in,
// the tool bar's actions and the state of the run. The window names this
// struct its friend; inside(window) makes one.
struct TmainformTestAccess
{
    Tmainform &w;

    QTimer *&Timer1 = w.Timer1;
    QTimer *&Timer2 = w.Timer2;
    QTimer *&hidetimer = w.hidetimer;
    QTimer *&shiftwind = w.shiftwind;
    MulticastReceiver *&client = w.client;
    HttpClient *&httpgetfile = w.httpgetfile;
    TrayIcon *&FormTrayIcon1 = w.FormTrayIcon1;
    WindowActions *&windowActions = w.windowActions;

    QAction *&ToolButton1 = w.ToolButton1;
    QAction *&ToolButton2 = w.ToolButton2;
    QAction *&ToolButton3 = w.ToolButton3;
    QAction *&ToolButton5 = w.ToolButton5;
    QAction *&ToolButton9 = w.ToolButton9;
    QAction *&ToolButton11 = w.ToolButton11;
    QAction *&ToolButton13 = w.ToolButton13;
    // The same actions as members, for tables of them.
    using ToolButton = QAction *Tmainform::*;
    static constexpr ToolButton toolButton1 = &Tmainform::ToolButton1;
    static constexpr ToolButton toolButton2 = &Tmainform::ToolButton2;
    static constexpr ToolButton toolButton3 = &Tmainform::ToolButton3;
    static constexpr ToolButton toolButton5 = &Tmainform::ToolButton5;
    static constexpr ToolButton toolButton9 = &Tmainform::ToolButton9;
    static constexpr ToolButton toolButton11 = &Tmainform::ToolButton11;
    static constexpr ToolButton toolButton13 = &Tmainform::ToolButton13;

    QImage &trayBitmap = w.trayBitmap;
    bool &mainWindowShown = w.mainWindowShown;
    bool &settingsWindowCreated = w.settingsWindowCreated;
    bool &startHideDone = w.startHideDone;
    DataStatus &dataStatus = w.dataStatus;
    std::function<qint64()> &clockMs = w.clockMs;
    bool &bookmarkSelected1 = w.bookmarkSelected1;
    bool &bookmarkSelected2 = w.bookmarkSelected2;
    bool &bookmarkSelected3 = w.bookmarkSelected3;
    bool &bookmarkSelected4 = w.bookmarkSelected4;
    bool &bookmarkSelected5 = w.bookmarkSelected5;
    bool &bookmarkSelected(int n) { return w.bookmarkSelected(n); }
    LiveValues &live = w.live;
    double &needleTarget = w.needleTarget;
    QString &applicationTitle = w.applicationTitle;

    void Timer1Timer() { w.Timer1Timer(); }
    void Timer2Timer() { w.Timer2Timer(); }
    void hidetimerTimer() { w.hidetimerTimer(); }
    void ledtimerTimer() { w.ledtimerTimer(); }
    void shiftwindTimer() { w.shiftwindTimer(); }
    void update(const QString &text) { w.update(text); }
};

inline TmainformTestAccess inside(Tmainform &w)
{
    return TmainformTestAccess{w};
}
inline TmainformTestAccess inside(Tmainform *w)
{
    return TmainformTestAccess{*w};
}
inline TmainformTestAccess inside(const std::unique_ptr<Tmainform> &w)
{
    return TmainformTestAccess{*w};
}
