/*
 * Turns one strike record into a coloured plus sign on the plot picture. Static helpers parse the
 * time of day, class the strike's age, map bearing and distance to a pixel and set the pixels;
 * draw chains them, keeping the pen from one record to the next.
 */
#include "sidewindows/strikeplot.h"

#include "platform/numbers.h"

#include <cmath>

std::array<QColor, StrikePlot::classCount> StrikePlot::defaultColours()
{
    // In age-class order: class k takes entry k - 1.
    return {QColor(255, 0, 0), QColor(255, 128, 0), QColor(255, 255, 0), QColor(128, 128, 0),
            QColor(128, 128, 128)};
}

bool StrikePlot::looksLikeTime(QStringView text)
{
    // Only the colon positions are checked: "ab:cd:ef" looks like a time, timeOfDay then rejects
    // it, and draw skips the record.
    return text.size() >= 6 && text[2] == u':' && text[5] == u':';
}

std::optional<int> StrikePlot::timeOfDay(QStringView text)
{
    // One or two digits only; seconds take the rest of the text, so "12:00:5" gives 5 seconds
    // while "12:00:059" is no time.
    auto number = [](QStringView digits, int &out) {
        if (digits.isEmpty() || digits.size() > 2)
            return false;
        out = 0;
        for (QChar c : digits) {
            if (c < u'0' || c > u'9')
                return false;
            out = out * 10 + (c.unicode() - u'0');
        }
        return true;
    };
    if (!looksLikeTime(text))
        return std::nullopt;
    int h, m, s;
    if (!number(text.first(2), h) || !number(text.sliced(3, 2), m) || !number(text.sliced(6), s))
        return std::nullopt;
    if (h > 23 || m > 59 || s > 59)
        return std::nullopt;
    // E.g. "13:45:10" gives 46800 + 2700 + 10 = 49510.
    return h * 3600 + m * 60 + s;
}

int StrikePlot::ageClass(int referenceSeconds, int strikeSeconds)
{
    // One age unit is 24 seconds; comparing seconds keeps the bounds exact.
    const int seconds = referenceSeconds - strikeSeconds;
    // E.g. 120 seconds is class 1 and 121 is class 2; any negative age lands here too.
    if (seconds <= 5 * 24)
        return 1;
    if (seconds <= 70 * 24)
        return 2;
    if (seconds <= 100 * 24)
        return 3;
    if (seconds <= 130 * 24)
        return 4;
    return 5;
}

std::optional<QPoint> StrikePlot::position(double bearing, double distance, QSize picture)
{
    // Rounding to the nearest integer, halves to even (the default mode).
    const double b = std::nearbyint(bearing);
    // Degrees to radians, at 57.2958 degrees a radian.
    const double a = b / 57.2958;
    // Four pixels a unit, rounded: distance 10.3 gives 41.
    const double r = std::nearbyint(distance * 4);
    // Magnitudes only; the quadrant of b chooses the signs. E.g. bearing 90, distance 10: r = 40,
    // the second branch gives (236, 198).
    const double s = std::fabs(r * std::sin(a));
    const double c = std::fabs(r * std::cos(a));
    double x, y;
    if (b < 90) {
        x = centre.x() + s;
        y = centre.y() - c;
    } else if (b < 180) {
        x = centre.x() + s;
        y = centre.y() + c;
    } else if (b < 270) {
        x = centre.x() - s;
        y = centre.y() + c;
    } else {
        x = centre.x() - s;
        y = centre.y() - c;
    }
    const double X = std::nearbyint(x);
    const double Y = std::nearbyint(y);
    // Written so that NaN fails too.
    if (!(X > 0 && Y > 0 && X < picture.width() && Y < picture.height()))
        return std::nullopt;
    return QPoint(int(X), int(Y));
}

void StrikePlot::drawPlus(QImage &picture, QPoint at, QRgb colour)
{
    // The centre and its four neighbours.
    static constexpr QPoint arms[] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (QPoint d : arms) {
        const QPoint p = at + d;
        if (picture.valid(p))
            picture.setPixel(p, colour);
    }
}

StrikePlot::Outcome StrikePlot::draw(std::array<QStringView, 7> &fields)
{
    QStringView &time = fields[0];
    // Changed in the caller's array, so the labels show the time without the caret.
    if (time.startsWith(u'^'))
        time = time.sliced(1);
    if (looksLikeTime(time)) {
        const std::optional<int> t = timeOfDay(time);
        if (!t)
            return Outcome::BadTime;
        // Only a parsed time changes the pen; its age class picks the colour.
        pen = colours[ageClass(referenceSeconds, *t) - 1];
    }
    double bearing = 0, distance = 0;
    // Fields 3 and 4 are bearing and distance; when either fails, nothing is drawn, though the pen
    // may already have changed above.
    if (!tryStrToFloat(fields[3], bearing) || !tryStrToFloat(fields[4], distance))
        return Outcome::NotNumbers;
    const std::optional<QPoint> at = position(bearing, distance, picture.size());
    if (!at)
        return Outcome::Outside;
    drawPlus(picture, *at, pen.rgb());
    return Outcome::Drawn;
}
