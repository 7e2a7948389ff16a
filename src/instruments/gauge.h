#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

// What every instrument on the main window shares: a signal range with its
// unit text, the value exactly as it was given, the minimum and maximum
// markers that follow the values, and the colour roles the colour scheme
// recolours. Painting is left to the concrete instruments.
//
// A gauge keeps the value it was given (value() returns it unchanged) but
// draws it clamped to its range. An inverted range (from > to), an empty
// range (from == to) and a non-finite value must all paint without fault.
//
// An instrument that paints through paintFace and paintValue (rather than a
// paintEvent of its own) has its face cached: a record may move the value
// sixty times a second while bevels, gradients, scale ticks and numbers stay
// as they were, and painting those again each time cost most of a repaint.
class Gauge : public QWidget
{
    Q_OBJECT
public:
    // Which numbers a scale writes: all, only its two limits, or all but those
    // within a line of its ends (the ticks stay), for two scales that share
    // one strip of room.
    enum class ScaleNumbers { All, Ends, Inner };

    explicit Gauge(QWidget *parent = nullptr);

    double valueFrom() const { return m_from; }
    void setValueFrom(double v);
    double valueTo() const { return m_to; }
    void setValueTo(double v);
    void setRange(double from, double to);

    QString valueUnit() const { return m_unit; }
    void setValueUnit(const QString &unit);

    // Two caption lines some instruments carry ("Wind chill" / "depression").
    QString name1() const { return m_name1; }
    void setName1(const QString &s);
    QString name2() const { return m_name2; }
    void setName2(const QString &s);

    double value() const { return m_value; }
    // Stores the value and moves the markers: max := max(max, v), min := min(min, v).
    // Non-finite values are stored but never move a marker.
    void setValue(double v);

    // Markers start unset (NaN, not drawn); the first finite value sets both.
    double minMarker() const { return m_min; }
    void setMinMarker(double v);
    double maxMarker() const { return m_max; }
    void setMaxMarker(double v);
    bool markersVisible() const { return m_markersVisible; }
    void setMarkersVisible(bool on);

    // Colour roles, named after what the colour scheme sets on them.
    QColor outerBevelColor() const { return m_outerBevel; }
    void setOuterBevelColor(const QColor &c);
    QColor valueBevelColor() const { return m_valueBevel; }
    void setValueBevelColor(const QColor &c);
    QColor scaleColor() const { return m_scale; }
    void setScaleColor(const QColor &c);
    QColor scaleFontColor() const { return m_scaleFont; }
    void setScaleFontColor(const QColor &c);
    QColor unitFontColor() const { return m_unitFont; }
    void setUnitFontColor(const QColor &c);
    QColor valueFontColor() const { return m_valueFont; }
    void setValueFontColor(const QColor &c);
    QColor fontColor() const { return m_font; }
    void setFontColor(const QColor &c);

protected:
    // Draws the cached face, rebuilding it first when it is stale, then the
    // value part on top.
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    // What does not follow the value or the markers: painted into a pixmap at
    // the device's pixel ratio, again only when the size, the ratio, the font,
    // or something the setters below change. Must depend on neither the
    // value nor the unit text.
    virtual void paintFace(QPainter &p) const;
    // The value text, pointer, markers and whatever else follows records
    // (the unit text, into which the main window puts the reading itself on
    // some dials: "65 %"), painted over the face each time.
    virtual void paintValue(QPainter &p) const;
    // For state of a subclass's own that its face shows.
    void invalidateFace() { ++m_faceGeneration; }
    // Changes whenever the face must be painted again, but for size and
    // pixel ratio: a key, with the size, for what is worked out from both.
    quint64 faceGeneration() const { return m_faceGeneration; }

    // The range ordered low to high; an empty or non-finite range widens to
    // a unit interval around its value so scales never divide by zero.
    double lowEnd() const;
    double highEnd() const;
    // Position of v in the range as 0..1, clamped; non-finite gives 0.
    double fraction(double v) const;
    // The value as drawn: clamped into the range, finite.
    double drawnValue() const;

    // True once setValue was called: instruments that nobody feeds (a scale
    // standing beside a trend) then show no pointer rather than a false 0.
    bool valueGiven() const { return m_valueGiven; }
    // Markers are drawn once both are finite and max >= min; a reset leaves
    // them crossed (max below min) until the next value sets them again.
    bool markersDrawn() const;

    // Major ticks at a "nice" step (1, 2 or 5 times a power of ten).
    struct Ticks {
        double step = 0;        // 0: no ticks
        double firstIndex = 0;  // first major tick is firstIndex * step
        int count = 0;          // number of major ticks within the range
        int decimals = 0;       // decimals their numbers need
        int minorPerMajor = 5;  // minor intervals between two majors
        double at(int i) const { return (firstIndex + i) * step; }
    };
    static Ticks niceTicks(double lo, double hi, int maxIntervals);
    // The densest nice ticks (at most maxIntervals) whose numbers fit: the
    // caller's test decides, from its own geometry, whether labels collide.
    static Ticks fittedTicks(double lo, double hi, int maxIntervals,
                             const std::function<bool(const Ticks &)> &fits);
    static QString numberText(double v, int decimals);
    // Decimals for the value text, from the span of the range.
    int valueDecimals() const;
    // The value with its unit ("21.3 °C"), "---" when it is not a number.
    QString valueWithUnit() const;

    // The widget's font at a pixel size, never below the readable floor.
    QFont pixelFont(qreal px, bool bold = false) const;
    // Shrinks the font until text fits the width (down to minPx).
    static QFont fittedFont(const QFont &f, const QString &text, qreal width, int minPx = 8);
    // Draws text inside rect with the fitted font; elides if still too wide.
    static void drawFittedText(QPainter &p, const QRectF &rect, int align, const QString &text,
                               const QFont &f, int minPx = 8);

    // Position of v on a straight scale running from pixel a (low end) to b.
    double along(double v, double a, double b) const { return a + fraction(v) * (b - a); }
    // A vertical scale along x, low end at yLow. Ticks run from x towards
    // side (+1 right, -1 left); the numbers follow them within room pixels.
    // numbers: which of them are written.
    void drawVerticalScale(QPainter &p, qreal x, qreal yLow, qreal yHigh, int side, qreal majorLength,
                           qreal room, qreal px, ScaleNumbers numbers = ScaleNumbers::All) const;

    // The point at radius r and compass bearing a (degrees clockwise from
    // the top) around c, for the round dials that show a bearing.
    static QPointF onBearing(const QPointF &c, double r, double a);
    static QColor minMarkerColor();
    static QColor maxMarkerColor();
    // A small triangle whose tip sits at tip, pointing in direction angleDeg
    // (0 = right, 90 = down, screen coordinates).
    static void drawMarker(QPainter &p, const QPointF &tip, qreal angleDeg, qreal size,
                           const QColor &c);
    // A sunken text box in valueBevelColor, and its text in valueFontColor:
    // the box belongs to the face, the text to the value.
    void drawValueBox(QPainter &p, const QRectF &rect) const;
    void drawValueText(QPainter &p, const QRectF &rect, const QString &text, qreal px) const;
    // The caption lines (name1, name2) run down from the top of area, and the
    // value box sits at its bottom.
    qreal captionsBottom(const QRectF &area, qreal px) const;
    void drawCaptions(QPainter &p, const QRectF &area, qreal px) const;
    static QRectF valueBoxRect(const QRectF &area, qreal px);
    // Runs draw once for each band of a few device rows across bounds, with
    // the painter clipped to that band. Qt's raster engine hands a fill of
    // more than about a hundred spans to its thread pool and waits for it;
    // for a tall bar or column, redrawn with every value, the hand-over cost
    // ten times the fill. In bands each piece stays on this thread, and since
    // a band edge falls between device pixels the picture is the same. Not
    // for slanted shapes such as needles: their edges give many spans a row,
    // and drawing them once per band cost more than the hand-over.
    static void paintInBands(QPainter &p, const QRectF &bounds, const std::function<void()> &draw);
    // The shaded round cap over the pivot of a needle or pointer.
    static void drawHub(QPainter &p, const QPointF &centre, qreal radius);

private:
    double m_from = 0;
    double m_to = 100;
    QString m_unit;
    QString m_name1;
    QString m_name2;
    double m_value = 0;
    double m_min;
    double m_max;
    bool m_valueGiven = false;
    bool m_markersVisible = true;
    QColor m_outerBevel = QColor(60, 60, 60);
    QColor m_valueBevel = Qt::black;
    QColor m_scale = Qt::white;
    QColor m_scaleFont = QColor(0, 255, 0);
    QColor m_unitFont = QColor(0, 255, 0);
    QColor m_valueFont = QColor(0, 255, 0);
    QColor m_font = Qt::white;
    QPixmap m_face;
    quint64 m_faceGeneration = 0;
    quint64 m_faceBuiltAt = 0;
};
