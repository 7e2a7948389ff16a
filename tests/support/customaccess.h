#pragma once

#include "customscreen/formcustom2.h"

#include <memory>

// The custom screen's inner state, for tests and tools: its controls and
// menus, the labels and pictures by number, the dialogs' last choices, the
// drag and the layout's state, and the handlers tests run where no user
// could wait for a timer. The window names this struct its friend;
// inside(window) makes one.
struct TFormcustom2TestAccess
{
    TFormcustom2 &w;

    Ui::TFormcustom2 *&ui = w.ui;
    QTimer *&Timer3 = w.Timer3;
    QMenu *&PopupMenuweb = w.PopupMenuweb;
    QMenu *&PopupMenuweb2 = w.PopupMenuweb2;
    std::array<QMenu *, 4> &PopupMenuimage = w.PopupMenuimage;
    QMenu *labelMenu(int n) const { return w.labelMenu(n); }
    QAction *&Yes1 = w.Yes1;
    QAction *&Yes2 = w.Yes2;
    QAction *&No5 = w.No5;
    QAction *&Yes8 = w.Yes8;
    QAction *&No6 = w.No6;
    QAction *&no9 = w.no9;
    QAction *&No7 = w.No7;
    QAction *&Savesettingsnow1 = w.Savesettingsnow1;
    QLabel *tagLabel(int n) const { return w.tagLabel(n); }
    PictureBox *picture(int n) const { return w.picture(n); }
    QAction *reloadYes(int n) const { return w.reloadYes(n); }

    OpenDialog &OpenDialog2 = w.OpenDialog2;
    OpenDialog &pictureDialog(int n) { return w.pictureDialog(n); }
    std::array<FontDialog, tagSlotCount> &FontDialogcusttag = w.FontDialogcusttag;
    bool &dragActive = w.dragActive;
    bool layoutLoaded() const { return w.layoutLoaded(); }
    bool sizeable() const { return w.sizeable(); }

    void Button1Click() { w.Button1Click(); }
    void Timer2Timer() { w.Timer2Timer(); }
    void Timer3Timer() { w.Timer3Timer(); }
    void customnow() { w.customnow(); }
    void Setthetagtouse1Click(int n) { w.Setthetagtouse1Click(n); }
};

inline TFormcustom2TestAccess inside(TFormcustom2 &w)
{
    return TFormcustom2TestAccess{w};
}
inline TFormcustom2TestAccess inside(TFormcustom2 *w)
{
    return TFormcustom2TestAccess{*w};
}
inline TFormcustom2TestAccess inside(const std::unique_ptr<TFormcustom2> &w)
{
    return TFormcustom2TestAccess{*w};
}
