#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// Plots strikes on the polar background: a plus sign of five pixels, placed
// by bearing (clockwise from the top) and distance (four pixels a unit) from
// the centre (196, 198) of the 396 x 396 picture, coloured by its age class.
class StrikePlot
{
public:
    static constexpr int classCount = 5;
    static constexpr QPoint centre{196, 198};

    // The class colours' defaults: red, orange, yellow, olive, grey.
    static std::array<QColor, classCount> defaultColours();

    // A time of day "hh:mm:ss" in seconds since midnight; nothing for a text
    // that is not one. Hour 24 is not a time.
    static std::optional<int> timeOfDay(QStringView text);
    // Whether a first field is meant as a time: ":" third and sixth.
    static bool looksLikeTime(QStringView text);

    // Age in units of 24 seconds (a day fraction times 3600, as the window
    // has always measured it), classed 1 to 5. A strike later in the day
    // than the reference is young: class 1. An age exactly on a bound
    // (5, 70, 100, 130) belongs to the younger class.
    static int ageClass(int referenceSeconds, int strikeSeconds);

    // The picture pixel of a strike; nothing when it lies outside the
    // picture (at 0 or less, or beyond the far edge). Computed in floating
    // point, so no distance overflows.
    static std::optional<QPoint> position(double bearing, double distance, QSize picture);

    // Sets the plus sign's five pixels, the centre and one each way; those
    // off the picture are left out.
    static void drawPlus(QImage &picture, QPoint at, QRgb colour);

    enum class Outcome {
        Drawn,
        BadTime,    // field 0 looks like a time but is not one: the record is skipped
        NotNumbers, // bearing or distance is not a number: labels only
        Outside,    // the mark would lie off the picture
    };

    // Draws one strike from its seven fields. A leading "^" of field 0 is
    // removed in place, as the latest-strike labels show the field.
    Outcome draw(std::array<QStringView, 7> &fields);

    QImage picture;
    std::array<QColor, classCount> colours = defaultColours();
    int referenceSeconds = 0;
    // The pen keeps the colour of the strike drawn before, for a record
    // whose first field is not a time; black after a reset.
    QColor pen = Qt::black;
};
