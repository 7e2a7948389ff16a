#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <deque>
#include <limits>

// A small two-channel trend: the samples of the last timeScale() minutes,
// newest at the right edge. Each channel has its own range (values are drawn
// clamped into it), unit and line colour. Samples older than the time scale,
// counted back from the newest sample, are dropped, and each channel keeps
// at most maxSamples, so memory stays bounded however fast values come.
// Channels are numbered 1 and 2; other numbers are ignored.
class MiniTrend : public QWidget
{
    Q_OBJECT
public:
    enum Option { BevelInner = 1, Grid = 2, TimeLine = 4 };
    Q_DECLARE_FLAGS(Options, Option)
    Q_FLAG(Options)

    static constexpr int maxSamples = 2000;

    explicit MiniTrend(QWidget *parent = nullptr);

    double valueFrom(int channel) const;
    void setValueFrom(int channel, double v);
    double valueTo(int channel) const;
    void setValueTo(int channel, double v);
    QString valueUnit(int channel) const;
    void setValueUnit(int channel, const QString &unit);
    QColor signalColor(int channel) const;
    void setSignalColor(int channel, const QColor &c);

    // The last value given to the channel (NaN before any).
    double value(int channel) const;
    // Records a sample stamped with the current time.
    void setValue(int channel, double v);
    // Records a sample stamped with the given time. A time earlier than the
    // channel's last sample (the clock was set back) drops the samples after it.
    void addSample(int channel, double v, qint64 msecsSinceEpoch);
    int sampleCount(int channel) const;
    // Forgets the channel's samples, so a line never joins values of two units.
    void clearSamples(int channel);

    // Minutes shown across the width (at least 1).
    int timeScale() const { return m_timeScale; }
    void setTimeScale(int minutes);

    Options options() const { return m_options; }
    void setOptions(Options options);

    // Colour of the time labels and the value read-outs.
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &c);

    QSize sizeHint() const override { return QSize(250, 110); }
    QSize minimumSizeHint() const override { return QSize(80, 40); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Sample {
        qint64 time;
        double value;
    };
    struct Channel {
        double from = 0;
        double to = 100;
        QString unit;
        QColor colour;
        double last = std::numeric_limits<double>::quiet_NaN();
        std::deque<Sample> samples;
    };
    void prune();
    qint64 newestTime() const;

    Channel m_channels[2];
    int m_timeScale = 10;
    Options m_options = Options(BevelInner | Grid | TimeLine);
    QColor m_fontColor = QColor(0, 255, 0);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MiniTrend::Options)
