#pragma once

#include <QFont>
#include <QString>

class QWidget;

// Our windows are laid out in fixed pixels, drawn on a 96 dpi desktop whose
// form font was 8 pt ("MS Sans Serif", 11 pixels high). Their captions fit
// their boxes only at those metrics, so a window takes the face its design
// names, mapped to a face installed here, at the design's pixel height:
// neither the desktop's font nor its dpi moves a caption out of its box.
// Dialogs (file, colour, message) are not ours and keep the desktop's font.

// The design height of a form's font in pixels (8 pt at 96 dpi).
constexpr int designFontPixels = 11;

// The installed face that stands in for a design face ("MS Sans Serif",
// "Arial", "MS Serif", "Courier New", "System", ...); a face installed here
// stands for itself.
QString installedFace(const QString &designFamily);

// The design face at a height in pixels.
QFont designFont(const QString &designFamily, int pixelSize = designFontPixels, bool bold = false);

// Gives a window of ours its design font. Fonts its form sets on single
// controls are design values too: their point sizes were chosen at 96 dpi,
// so they become the same pixel heights, and their faces are mapped the
// same way. Call once, after the form is set up and before the window shows.
void useDesignFont(QWidget *window, const QString &designFamily, int pixelSize = designFontPixels);
