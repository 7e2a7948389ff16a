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
