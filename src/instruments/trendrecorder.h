#pragma once

#include <QColor>
#include <QFont>
#include <QPolygonF>
#include <QString>
#include <QWidget>

#include <array>
#include <deque>
#include <limits>
#include <vector>

// An eight-channel recorder: records of one value per channel, added left to
// right, one record every recordSpacing() pixels from the view's first record.
// It is a record-numbered chart (the mini trend places samples by time).
//
// Its add operation follows the component it stands in for: |valueFrom| of
// each channel is added to the value given, and the sum is what is stored,
// drawn against the range and read back at the cursor. A caller whose range
// starts away from 0 passes the value minus |valueFrom| to get the true value
// drawn. The sum is taken with the range in force when the record is added.
//
// Channels are numbered 1 to 8; other numbers are ignored. At most capacity()
// records are kept; adding to a full recorder drops the oldest.
// Non-finite values are stored but never painted: the line breaks there.
// A value beyond its channel's range lies beyond the plot's edge: the line
// leaves through the edge and comes back, so a one-record spike reaches it.
// A channel may hide such values instead: its line breaks there (for numbers
// that are there to be read back at the cursor rather than to be seen).
class TrendRecorder : public QWidget
{
    Q_OBJECT
public:
    static constexpr int channelCount = 8;
    static constexpr int defaultCapacity = 600;
    using Values = std::array<float, channelCount>;
    static constexpr qint64 noTime = std::numeric_limits<qint64>::min();

    struct Record {
        Values values{};         // as stored: what was given plus |valueFrom|
        qint64 msecs = noTime;   // optional time stamp, milliseconds since the epoch
    };

    enum Option {
        Grid = 1,        // horizontal grid steps and vertical lines every gridPitch pixels
        ValueScale = 2,  // the scale channel's range written along the right edge
        TimeAxis = 4,    // record time stamps written under the plot
        CursorLine = 8,  // a cursor that follows the mouse and snaps to records
    };
    Q_DECLARE_FLAGS(Options, Option)
    Q_FLAG(Options)

    explicit TrendRecorder(QWidget *parent = nullptr);

    double valueFrom(int channel) const;
    void setValueFrom(int channel, double v);
    double valueTo(int channel) const;
    void setValueTo(int channel, double v);
    void setRange(int channel, double from, double to);
    QColor channelColor(int channel) const;
    void setChannelColor(int channel, const QColor &c);
    bool channelVisible(int channel) const;
    void setChannelVisible(int channel, bool visible);
    int penWidth(int channel) const;
    void setPenWidth(int channel, int width);
    bool hidesOutOfRange(int channel) const;
    void setHidesOutOfRange(int channel, bool hide);
    QString valueUnit(int channel) const;
    void setValueUnit(int channel, const QString &unit);

    // The channel drawn with its area filled down to the bottom edge; 0 for none.
    int fillChannelNo() const { return m_fillChannel; }
    void setFillChannelNo(int channel);

    int capacity() const { return m_capacity; }
    void setCapacity(int records);

    // Adds one record, channel 1 first (see the class comment for the sum).
    void addRecord(const Values &values, qint64 msecs = noTime);
    // Puts records in place as they are, without adding |valueFrom|: for
    // loaders of records kept elsewhere. Keeps the last capacity() of them.
    void setRecords(std::vector<Record> records);
    void clearRecords();
    int recordCount() const { return int(m_records.size()); }
    const Record &record(int index) const { return m_records[size_t(index)]; }
    // The stored value, NaN for an index or channel out of range.
    double recordValue(int index, int channel) const;

    // The first record shown at the left edge, limited to the records held.
    int firstVisible() const { return m_first; }
    void setFirstVisible(int index);
    int recordSpacing() const { return m_spacing; }
    void setRecordSpacing(int pixels);
    // How many records fit across the plot at the current spacing.
    int visibleRecordCount() const;

    // The record under the cursor, -1 when none.
    int cursorRecord() const { return m_cursor; }
    void setCursorRecord(int index);
    // The stored value of the cursor's record, NaN when there is none.
    double cursorValue(int channel) const;
    QColor cursorColor() const { return m_cursorColor; }
    void setCursorColor(const QColor &c);

    Options options() const { return m_options; }
    void setOptions(Options options);
    int gridSteps() const { return m_gridSteps; }
    void setGridSteps(int steps);
    int gridPitch() const { return m_gridPitch; }
    void setGridPitch(int pixels);
    int scaleChannel() const { return m_scaleChannel; }
    void setScaleChannel(int channel);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &c);

    // The rectangle records are drawn in, and the record whose column is
    // nearest to x (clamped to the records shown; -1 with none shown).
    QRectF plotRect() const;
    int recordAtX(double x) const;
    double xOfRecord(int index) const;

    QSize sizeHint() const override { return QSize(394, 209); }
    QSize minimumSizeHint() const override { return QSize(40, 30); }

signals:
    // The cursor moved to another record (or to none: -1).
    void newCursorPos(int record);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Channel {
        double from = 0;
        double to = 100;
        QColor colour = Qt::white;
        bool visible = true;
        int penWidth = 1;
        bool hideOutOfRange = false;
        QString unit;
    };
    // Where the unit of the value scale goes, and in what font.
    struct ScaleUnit {
        QFont font;
        QString text;
        QPointF at;                  // the text's baseline start
        bool replacesFigure = false; // drawn in the second figure's place
    };
    void followMouse(double x);
    void dropOverflow();
    // The last record shown, below firstVisible() when none is.
    int lastVisible() const;
    double columnCentre(int index) const;

    // The parts of a picture, each in its turn: grid, caption, the traces
    // clipped to the plot with the cursor over them, then the value scale
    // and the time axis outside it.
    void paintGrid(QPainter &p, const QRectF &plot) const;
    void paintCaption(QPainter &p, const QRectF &plot) const;
    // A channel's shown records as lines to draw: a non-finite value breaks
    // the line, and so does one out of range on a channel that hides those.
    std::vector<QPolygonF> traceRuns(int channel, const QRectF &plot, int last) const;
    void paintFilledArea(QPainter &p, const QRectF &plot, int last) const;
    void paintLines(QPainter &p, const QRectF &plot, int last) const;
    void paintCursor(QPainter &p, const QRectF &plot) const;
    QRectF scaleLabelBox(const QRectF &plot, int step) const;
    QString scaleFigure(int step) const;
    ScaleUnit placeScaleUnit(const QRectF &plot) const;
    void paintValueScale(QPainter &p, const QRectF &plot) const;
    void paintTimeAxis(QPainter &p, const QRectF &plot, int last) const;

    Channel m_channels[channelCount];
    std::deque<Record> m_records;
    int m_capacity = defaultCapacity;
    int m_fillChannel = 0;
    int m_first = 0;
    int m_spacing = 1;
    int m_cursor = -1;
    QColor m_cursorColor = Qt::white;
    Options m_options = Options(Grid | CursorLine);
    int m_gridSteps = 5;
    int m_gridPitch = 50;
    int m_scaleChannel = 1;
    QString m_caption;
    QColor m_background = Qt::black;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TrendRecorder::Options)
