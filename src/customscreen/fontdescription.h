#pragma once

#include <QFont>
#include <QString>

// A label font as the custom screen stores it. Height and size in points are
// two views of one value: the height is stored, the size follows from it and
// the pixels per inch. The colour is a colour integer; a system colour stays
// the negative number it was written as and is resolved only when drawn.
struct FontDescription
{
    // Face names longer than this are cut.
    static constexpr int maxNameLength = 31;

    int colour = 0;
    // Negative: character height in pixels; positive: cell height.
    int height = 0;
    QString name;
    // 0 default, 1 variable, 2 fixed.
    int pitch = 0;
    int pixelsPerInch = 96;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    // The font of the custom screen itself, which its scratch font starts as.
    static FontDescription windowFont();

    // Points, rounded half to even; 0 when the pixels per inch are 0.
    int size() const;
    // Sets the height the size gives at the current pixels per inch.
    void setSize(int points);
    // An empty name keeps the current one; a long one is cut.
    void setName(const QString &newName);

    // The height a label drawn at labelPixelsPerInch gets from this font:
    // the same height at the same pixels per inch, otherwise the same size
    // in points.
    int heightAt(int labelPixelsPerInch) const;

    // The Qt font for a label drawn at labelPixelsPerInch. The colour is not
    // part of a QFont: the caller puts it into the label's palette. A face
    // that is not installed keeps its pitch: fixed pitch draws in the
    // desktop's fixed font (or the first monospace face), any other in the
    // stand-in of a face our designs name, else the design's sans face.
    QFont toQFont(int labelPixelsPerInch) const;
    // A font chosen in a font dialog, with the colour and pixels per inch
    // that go with it.
    static FontDescription fromQFont(const QFont &font, int colour, int pixelsPerInch);

    bool operator==(const FontDescription &) const = default;
};
