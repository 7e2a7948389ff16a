#pragma once

#include "countfile.h"
#include "strikeplot.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QDialog>
#include <QTime>
#include <QVector>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Ui {
class TFormnexstorm;
}
class QTimer;
class TCompCtrl;

// The lightning window: strikes from the detector's files plotted by
// bearing, distance and age class over a movable map, the station program's
// lightning counts on a chart, and the latest strike. Opened modally and
// freed on closing, so every opening starts from the settings file.
class TFormnexstorm : public QDialog
{
    Q_OBJECT
public:
    explicit TFormnexstorm(QWidget *parent = nullptr);
    ~TFormnexstorm() override;

    Ui::TFormnexstorm *ui;
    TCompCtrl *CompCtrl1;

    void FormCreate();
    void FormShow();
    void FormClose();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void SpinEdit1Change();
    void SpinEdit2Change();
    void SpeedButtonClick(int cls); // 1..5
    void AbTrend2NewCursorPos(int record);

    void updatedata();
    // Draws one strike and notes it as the latest; the labels show the
    // latest once the whole file is read.
    void drawdata(std::array<QStringView, 7> &fields);

    // The five class colours (the colour dialogs' colours).
    std::array<QColor, StrikePlot::classCount> ColorDialog;

    QString strikeFile;
    QString strikeFolder;
    bool pastHourMode = false;
    int pastHour = 0;

    const StrikePlot &plot() const { return m_plot; }
    const QVector<CountRecord> &counts() const { return m_counts; }
    // The time of day the window takes as now; tests fix it.
    std::function<QTime()> clock = [] { return QTime::currentTime(); };

    // Escape and the window manager's close both come here.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void resetPlot();
    void loadCounts();
    void showCounts();
    void setClassColour(int cls, const QColor &c);
    int nowSeconds() const;

    StrikePlot m_plot;
    QImage m_background;
    QImage m_sparePicture;
    std::pair<QDateTime, qint64> m_backgroundStamp;
    QVector<CountRecord> m_counts;
    std::vector<qint64> m_countMsecs; // the records' time stamps for the chart
    CountTimes m_countTimes;
    QTimer *m_liveRecording;
    bool m_closing = false;
    std::optional<std::pair<QStringView, QStringView>> m_latest;
    int m_badTimes = 0;
    QString m_firstBadTime;
};

extern TFormnexstorm *Formnexstorm;
