#pragma once

#include <QColor>

// Colour integers as settings files store them: signed 32 bits, red in the
// low byte, then green, then blue, top byte 0 (yellow is 65535). A negative
// value is a system colour with its index in the low byte.
QColor colorFromInt(int value);
// RGB only: system colours are resolved before they are stored.
int colorToInt(const QColor &color);

class QWidget;
// Recolours a label's (or any widget's) text through its palette.
void setTextColour(QWidget *w, const QColor &c);

class QPalette;
// The light face the windows were designed on (black text on the button
// face, white edit fields). A window whose design colours assume it, such
// as navy and blue readouts on its face, takes this palette, so a dark
// desktop palette reaches only dialogs and leaves those texts readable.
QPalette designPalette();
